#include <gtest/gtest.h>

#include "PortalRig.h"
#include "engine/render/DissolvingBeam.h"

namespace {

int beams(const Scene& scene) {
    int n = 0;
    for (const auto& o : scene.objects())
        if (o->isLive() && o->alive() && o->name() == "Beam") ++n;
    return n;
}

struct Beams : ::testing::Test, PortalRig {
    // The spawners alone: the controller would switch them every frame.
    Beams() { manager->setEnabled(false); }
    ParticleSystem& spawnerParticles() const { return *obj("LeftHand")->getComponent<ParticleSystem>(); }
};

TEST_F(Beams, FireActsOnlyOnAChangeOfState) {
    obj("LeftHand/RayParticles")->setActive(true);
    left->Fire(false);
    EXPECT_EQ(left->instance(), nullptr);
    EXPECT_TRUE(active("LeftHand/RayParticles")) << "an off spawner switched off again leaves its rays alone";

    left->Fire(true);
    SceneObject* beam = left->instance();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->transform().parent(), &obj("LeftHand")->transform());
    const Transform& fire = obj("LeftHand/FirePoint")->transform();
    EXPECT_LT(glm::distance(beam->transform().position(), fire.position()), 1e-5f);
    EXPECT_LT(glm::distance(beam->transform().forward(), Vec3(0, 1, 0)), 1e-5f);
    frames(1);
    left->Fire(true);
    frames(1);
    EXPECT_EQ(left->instance(), beam);
    EXPECT_EQ(beams(*scene), 1);
    EXPECT_TRUE(left->fire);

    // The beam follows the hand.
    obj("LeftHand")->transform().setPosition(Vec3(1, 1, 1));
    EXPECT_LT(glm::distance(beam->transform().position(), Vec3(1, 1.1f, 1)), 1e-5f);
}

TEST_F(Beams, ASwitchedOffBeamFadesAndGoesOneSecondLater) {
    left->Fire(true);
    frames(2);
    SceneObject* beam = left->instance();
    auto* line = beam->getComponent<LineRenderer>();
    auto* sparks = beam->getComponent<ParticleSystem>();
    ASSERT_TRUE(line->enabled());
    ASSERT_TRUE(sparks->isPlaying());

    left->Fire(false);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(beam->transform().parent(), nullptr) << "the dissolving beam leaves the hand";
    EXPECT_FALSE(active("LeftHand/RayParticles"));
    seconds(0.95);
    EXPECT_EQ(beams(*scene), 1);
    seconds(0.1);
    EXPECT_EQ(beams(*scene), 0);
}

TEST_F(Beams, SwitchingOnWithinASecondDestroysTheFadingBeamAtOnce) {
    left->Fire(true);
    frames(2);
    Ref<SceneObject> old = left->instance();
    left->Fire(false);
    seconds(0.5);
    left->Fire(true);
    EXPECT_NE(left->instance(), old.get());
    frames(1);
    EXPECT_FALSE(old) << "gone at the end of the frame";
    EXPECT_EQ(beams(*scene), 1);
    const Transform& fire = obj("LeftHand/FirePoint")->transform();
    EXPECT_LT(glm::distance(left->instance()->transform().position(), fire.position()), 1e-5f);
}

TEST_F(Beams, DisablePrepareBeforeTheSetUpStopsNoParticles) {
    spawnerParticles().play();
    left->Fire(true);
    SceneObject* beam = left->instance();
    auto* laser = beam->getComponent<Tarq_Laser>();
    laser->DisablePrepare();  // before its first frame
    EXPECT_FALSE(beam->getComponent<LineRenderer>()->enabled());
    EXPECT_TRUE(beam->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(spawnerParticles().isPlaying());
    frames(3);
    // From then on the beam only keeps the spawner's particles stopped; its line stays off.
    EXPECT_FALSE(beam->getComponent<LineRenderer>()->enabled());
    EXPECT_FALSE(spawnerParticles().isPlaying());
    EXPECT_TRUE(beam->getComponent<ParticleSystem>()->isPlaying());
}

TEST_F(Beams, DisablePrepareAfterTheSetUpStopsTheBeamsParticlesAndTheSpawners) {
    left->Fire(true);
    frames(1);
    spawnerParticles().play();
    SceneObject* beam = left->instance();
    beam->getComponent<Tarq_Laser>()->DisablePrepare();
    EXPECT_FALSE(beam->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(obj("Hit")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(spawnerParticles().isPlaying());
}

TEST_F(Beams, ARayThatMissesRunsItsFullLengthAndStretchesTheTexturesFromTheNextFrame) {
    spawnerParticles().play();
    left->Fire(true);
    frames(1);
    SceneObject* beam = left->instance();
    auto* line = beam->getComponent<LineRenderer>();
    EXPECT_TRUE(line->enabled()) << "a line that starts off shows from the first frame";
    Material* m = line->material();
    EXPECT_EQ(m->getTextureScale("_MainTex"), Vec2(1, 1));
    EXPECT_EQ(m->getTextureScale("_Noise"), Vec2(1, 1));

    const Vec3 from = beam->transform().position();
    const Vec3 end = from + Vec3(0, 20, 0);
    EXPECT_LT(glm::distance(line->getPosition(0), from), 1e-5f);
    EXPECT_LT(glm::distance(line->getPosition(1), end), 1e-4f);
    EXPECT_LT(glm::distance(obj("Hit")->transform().position(), end), 1e-4f);
    EXPECT_FALSE(obj("Hit")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(spawnerParticles().isPlaying());
    EXPECT_EQ(PortalManager::_volume, 0.0f);

    frames(1);
    EXPECT_NEAR(m->getTextureScale("_MainTex").x, 40.0f, 1e-4f);
    EXPECT_EQ(m->getTextureScale("_MainTex").y, 1.0f);
    EXPECT_NEAR(m->getTextureScale("_Noise").x, 10.0f, 1e-4f);
    EXPECT_EQ(m->getTextureScale("_Noise").y, 1.0f);
    EXPECT_EQ(beam->transform().localScale(), Vec3(1)) << "only the ceiling shrinks the beam";
}

}  // namespace
