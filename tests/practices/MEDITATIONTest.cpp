#include <gtest/gtest.h>

#include <algorithm>

#include "PracticeWorld.h"
#include "engine/audio/AudioSource.h"
#include "practices/MEDITATION.h"

namespace {

// The eye at the origin and body meshes placed along +x.
struct BodyRig {
    PracticeWorld w;
    SceneObject* eye = w.object("Eye");
    SceneObject* sphere = w.object("Sphere");
    AudioSource* sound = w.object("Sound")->addComponent<AudioSource>();
    Material* shared = w.material();
    MEDITATION* body = w.object("Body")->addComponent<MEDITATION>();

    BodyRig() {
        body->eye = &eye->transform();
        body->AS = sound;
        body->Sphere = &sphere->transform();
    }
    SkinnedMeshRenderer* mesh(Vec3 at) {
        SceneObject* o = w.object("Mesh");
        o->transform().setPosition(at);
        auto* r = o->addComponent<SkinnedMeshRenderer>();
        r->setSharedMaterial(Ref<Material>(shared));
        body->smrs.emplace_back(r);
        return r;
    }
};

TEST(BodyFade, OpacityAndGreyFollowTheDistanceToTheEye) {
    const struct {
        float distance;
        float a;
    } cases[] = {{0.4f, 0.5f}, {1.0f, -0.25f}, {0.0f, 1.0f}, {0.8f, 0.0f}};
    for (const auto& c : cases) {
        BodyRig r;
        SkinnedMeshRenderer* m = r.mesh(Vec3(c.distance, 0, 0));
        r.w.world.step();
        Material* own = m->material();
        EXPECT_NEAR(own->getFloat("_Opacity"), c.a, 1e-6f) << c.distance;
        EXPECT_NEAR(own->getFloat("_OutlineOpacity"), c.a, 1e-6f) << c.distance;
        const Color top = own->getColor("_ColorTop"), bottom = own->getColor("_ColorBottom"),
                    outline = own->getColor("_OutlineColor");
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(top[i], c.a, 1e-6f) << c.distance;
            EXPECT_NEAR(bottom[i], c.a / 1.2f, 1e-6f) << c.distance;
            EXPECT_NEAR(outline[i], c.a, 1e-6f) << c.distance;
        }
        EXPECT_EQ(top.a, 1.0f);
        EXPECT_EQ(bottom.a, 1.0f);
        EXPECT_NEAR(r.sound->volume, c.a + 0.05f, 1e-6f) << c.distance;
        EXPECT_FALSE(r.shared->hasFloat("_Opacity"));  // written on the renderer's own instance only
    }
}

TEST(BodyFade, TheVolumeFollowsTheMeanAndTheSumIsLogged) {
    BodyRig r;
    r.mesh(Vec3(0, 0, 0));
    r.mesh(Vec3(0, 0.8f, 0));
    r.w.world.step();
    EXPECT_NEAR(r.sound->volume, 0.55f, 1e-6f);
    const auto sums = [&] {
        return std::count_if(r.w.logged.lines.begin(), r.w.logged.lines.end(),
                             [](const LogLine& l) { return l.text == "1"; });
    };
    EXPECT_EQ(sums(), 1);
    r.w.world.step();
    EXPECT_EQ(sums(), 2);  // every frame
}

TEST(BodyFade, TheSphereSpansTheFirstTwoMeshes) {
    BodyRig r;
    r.body->scenario = 1;
    r.body->coefficient = 2.0f;
    r.mesh(Vec3(0.1f, 1.0f, 0.5f));
    r.mesh(Vec3(0.4f, 1.0f, 0.5f));
    r.mesh(Vec3(5, 5, 5));  // a third mesh plays no part
    r.w.world.step();
    const Vec3 at = r.sphere->transform().position();
    EXPECT_NEAR(at.x, 0.25f, 1e-6f);
    EXPECT_NEAR(at.y, 1.0f, 1e-6f);
    EXPECT_NEAR(at.z, 0.5f, 1e-6f);
    const Vec3 s = r.sphere->transform().localScale();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(s[i], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(r.sound->volume, 1.0f);  // the fade does not run
}

TEST(BodyFade, OtherScenariosDoNothing) {
    for (int scenario : {2, -1}) {
        BodyRig r;
        r.body->scenario = scenario;
        SkinnedMeshRenderer* a = r.mesh(Vec3(0.4f, 0, 0));
        r.mesh(Vec3(0.7f, 0, 0));
        r.w.logged.clear();
        r.w.world.step();
        EXPECT_FALSE(a->hasOwnMaterial()) << scenario;
        EXPECT_FLOAT_EQ(r.sound->volume, 1.0f) << scenario;
        EXPECT_EQ(r.sphere->transform().localScale(), Vec3(1)) << scenario;
        EXPECT_EQ(r.sphere->transform().position(), Vec3(0)) << scenario;
        EXPECT_TRUE(r.w.logged.lines.empty()) << scenario;
    }
}

}  // namespace
