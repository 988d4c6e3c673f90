#include <gtest/gtest.h>

#include "PracticeWorld.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "practices/Palming.h"

namespace {

// The head at the origin looking along +z, a wide face collider around it on the layer "Face", and two
// hands whose forward axes point back at the face (turned 180 degrees about y).
struct PalmRig {
    PracticeWorld w;
    SceneObject* head = makeHead();
    SceneObject* leftHand = hand("LeftHand");
    SceneObject* rightHand = hand("RightHand");
    Mesh* meshL = w.world.service<AssetStore>()->load<Mesh>("primitive:capsule");
    Mesh* meshR = w.world.service<AssetStore>()->load<Mesh>("primitive:sphere");
    SceneObject* exercise = w.object("Palming");
    AudioSource* sound = exercise->addComponent<AudioSource>();
    Palming* palming = make();

    SceneObject* makeHead() {
        SceneObject* h = w.object("Main Camera");
        h->setTag("MainCamera");
        h->addComponent<Camera>();
        SceneObject* face = w.object("Face", h);
        face->setLayer(w.world.project().layerFromName("Face"));
        face->addComponent<BoxCollider>()->size = Vec3(1.0f, 1.0f, 0.05f);
        return h;
    }
    SceneObject* hand(const char* name) {
        SceneObject* h = w.object(name);
        h->transform().setEulerAngles(Vec3(0, 180, 0));
        auto* r = w.object("Hand", h)->addComponent<SkinnedMeshRenderer>();
        r->setSharedMaterial(Ref<Material>(w.material()));
        return h;
    }
    Palming* make() {
        sound->playOnAwake = false;
        sound->clip = w.world.service<AssetStore>()->load<AudioClip>("audio/palming.wav");
        auto* p = exercise->addComponent<Palming>();
        p->L = &leftHand->transform();
        p->R = &rightHand->transform();
        p->Lr = leftHand->getComponentInChildren<SkinnedMeshRenderer>();
        p->Rr = rightHand->getComponentInChildren<SkinnedMeshRenderer>();
        p->LM = LayerMask::of(w.world.project().layerFromName("Face"));
        p->handMeshL = meshL;
        p->handMeshR = meshR;
        return p;
    }
    void frame(Vec3 l, Vec3 r) {
        leftHand->transform().setPosition(l);
        rightHand->transform().setPosition(r);
        w.world.step();
    }
    // Palms 0.1 apart, each 0.25 from the eye.
    void hold() { frame(Vec3(-0.05f, 0, 0.24494897f), Vec3(0.05f, 0, 0.24494897f)); }
    float opacity(Ref<SkinnedMeshRenderer>& r) { return r->material()->getFloat("_Opacity"); }
};

struct Palm : ::testing::Test, PalmRig {};

TEST(PalmGesture, RaysAndDistancesDecideTheGesture) {
    const struct {
        const char* what;
        Vec3 l, r;
        bool leftAway, rightAway;
        bool left, watch, closer;
    } cases[] = {
        {"0.25 + 0.25 from the eye, 0.1 apart",
         {-0.05f, 0, 0.24494897f},
         {0.05f, 0, 0.24494897f},
         false,
         false,
         true,
         true,
         true},
        {"0.55 from the eye together", {0, 0, 0.275f}, {0, 0, 0.275f}, false, false, true, true, false},
        {"exactly 0.125 apart", {-0.0625f, 0, 0.1f}, {0.0625f, 0, 0.1f}, false, false, true, true, false},
        {"left ray misses",
         {-0.05f, 0, 0.24494897f},
         {0.05f, 0, 0.24494897f},
         true,
         false,
         false,
         false,
         true},
        {"right ray misses",
         {-0.05f, 0, 0.24494897f},
         {0.05f, 0, 0.24494897f},
         false,
         true,
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        PalmRig p;
        if (c.leftAway) p.leftHand->transform().setEulerAngles(Vec3(0));
        if (c.rightAway) p.rightHand->transform().setEulerAngles(Vec3(0));
        p.frame(c.l, c.r);
        EXPECT_EQ(p.palming->left, c.left) << c.what;
        EXPECT_EQ(p.palming->watch, c.watch) << c.what;
        EXPECT_EQ(p.palming->closer, c.closer) << c.what;
        const bool held = c.watch && c.closer;
        EXPECT_EQ(p.sound->isPlaying(), held) << c.what;
        EXPECT_EQ(p.palming->timeWatch > 0.0f, held) << c.what;
    }
}

TEST_F(Palm, HeldHandsFadeInAndPastSixSecondsTheFirstSceneLoads) {
    const float dt = w.world.time().deltaTime() > 0 ? w.world.time().deltaTime() : 1.0f / 72.0f;
    hold();
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_NEAR(opacity(palming->Lr), dt / 5 * 0.95f + 0.05f, 1e-6f);
    EXPECT_EQ(palming->Lr->sharedMesh(), meshL);
    EXPECT_EQ(palming->Rr->sharedMesh(), meshR);
    for (int i = 0; i < 5 * 72 - 1; ++i)
        hold();
    EXPECT_NEAR(opacity(palming->Rr), 1.0f, 1e-3f);
    EXPECT_EQ(sound->playCount(), 1);  // started once

    const Ref<Palming> watched(palming);
    const std::uint64_t before = w.world.scenes().generation();
    float lastHeld = 0.0f;
    while (watched && palming->timeWatch < 7.0f) {
        lastHeld = palming->timeWatch;
        hold();
    }
    ASSERT_FALSE(watched);  // the scene was replaced
    EXPECT_EQ(w.world.scenes().generation(), before + 1);
    EXPECT_LE(lastHeld, 6.0f);
    EXPECT_GT(lastHeld + dt, 6.0f);
}

TEST_F(Palm, AOneFrameBreakStartsTheSixSecondsOver) {
    for (int i = 0; i < 3 * 72; ++i)
        hold();
    // The right hand drifts out of range for a frame; both rays stay on the face.
    frame(Vec3(-0.05f, 0, 0.24494897f), Vec3(0.3f, 0, 0.24494897f));
    EXPECT_TRUE(palming->watch);
    EXPECT_FALSE(palming->closer);
    EXPECT_EQ(palming->timeWatch, 0.0f);
    EXPECT_FLOAT_EQ(opacity(palming->Lr), 0.05f);
    EXPECT_FLOAT_EQ(opacity(palming->Rr), 0.05f);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(palming->Lr->sharedMesh(), meshL);  // hideMR false: the meshes stay
    hold();
    EXPECT_NEAR(palming->timeWatch, w.world.time().deltaTime(), 1e-6f);
    EXPECT_FALSE(sound->isPlaying());  // watch never dropped, so the sound does not start again
    EXPECT_EQ(sound->playCount(), 1);
}

TEST_F(Palm, HiddenMeshesComeOnlyWithTheGestureAndTheReadoutShowsTheMeasures) {
    palming->hideMR = true;
    SceneObject* readout = w.object("Readout");
    palming->T = readout->addComponent<Text>();
    frame(Vec3(-0.3f, 0, 0.5f), Vec3(0.3f, 0, 0.5f));
    EXPECT_EQ(palming->Lr->sharedMesh(), nullptr);
    EXPECT_EQ(palming->Rr->sharedMesh(), nullptr);
    EXPECT_EQ(palming->T->text, "True/False/0.6/0.6/0.6");
    frame(Vec3(-0.04f, 0, 0.2f), Vec3(0.04f, 0, 0.2f));
    EXPECT_EQ(palming->Lr->sharedMesh(), meshL);
    EXPECT_EQ(palming->T->text, "True/True/0.1/0.2/0.2");
    frame(Vec3(-0.3f, 0, 0.5f), Vec3(0.3f, 0, 0.5f));
    EXPECT_EQ(palming->Lr->sharedMesh(), nullptr);
    EXPECT_EQ(palming->Rr->sharedMesh(), nullptr);
}

}  // namespace
