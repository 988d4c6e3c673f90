/*
 * Follows one beam, held by a hand and carrying a particle system, from its first frame through
 * its fade-out to fully dissolved.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "engine/render/DissolvingBeam.h"
#include "engine/render/ParticleSystem.h"

namespace {

TEST(DissolvingBeam, FadeOutLeavesTheHandStopsItsParticlesAndDissolvesOverFadeTime) {
    RenderWorld w;  // 72 frames per second
    Scene& scene = w.load(R"({"objects": [
        {"name": "Hand", "position": [1, 2, 3], "children": [
            {"name": "Beam", "position": [0, 0, 1], "components": [{"type": "DissolvingBeam", "fadeTime": 0.5}],
             "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]}]}]})");
    SceneObject* beam = scene.find("Hand/Beam");
    auto* fade = beam->getComponent<DissolvingBeam>();
    auto* sparks = scene.find("Sparks")->getComponent<ParticleSystem>();
    w.world.step();
    ASSERT_TRUE(sparks->isPlaying());

    fade->fadeOut();
    EXPECT_EQ(beam->transform().parent(), nullptr);
    // Detaching keeps the world position: the hand's (1, 2, 3) plus the local (0, 0, 1) gives (1,
    // 2, 4).
    EXPECT_EQ(beam->transform().position(), Vec3(1, 2, 4));
    EXPECT_FALSE(sparks->isPlaying());
    scene.find("Hand")->transform().setPosition(Vec3(0, 0, 0));  // the hand moves on without it
    EXPECT_EQ(beam->transform().position(), Vec3(1, 2, 4));

    w.world.runFrames(18);  // a quarter of a second
    // 18 frames at 72 per second are 0.25 s, half of the fadeTime of 0.5.
    EXPECT_NEAR(fade->dissolve(), 0.5f, 1e-4f);
    w.world.runFrames(40);
    // 58 frames are about 0.8 s, well past fadeTime, and the value stops at 1.
    EXPECT_FLOAT_EQ(fade->dissolve(), 1.0f);
}

}  // namespace
