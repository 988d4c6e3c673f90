/*
 * Drives the portal controller from its first opening through the long ceremony to the closing and
 * the end sequence, in a simulated world stepped frame by frame. Tests write the opening value and
 * phase flags, which are static in PortalManager, run frames, then read the effects from scene
 * objects, component fields and the log. Those statics outlive a rig and are reset when one is
 * created, so a test has to build its rig first and set them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PortalRig.h"

namespace {

struct Portal : ::testing::Test, PortalRig {
    // One frame that starts from this opening value.
    void frameAt(float value) {
        PortalManager::_volume = value;
        frames(1);
    }
    // Straight to the closing phase: the ceremony is over and the value is 1.
    void closingPhase() {
        // Setting the flags by hand skips the roughly 270 s the timeline needs to reach them. No
        // frame runs here, so the scene changes only when the caller steps the world.
        PortalManager::portal_opened = true;
        PortalManager::readyToClose = true;
        PortalManager::_volume = 1.0f;
        manager->chakrasActivated = true;
    }
    float alpha(int i) const { return manager->Chakras[static_cast<size_t>(i)]->alpha; }
};

TEST_F(Portal, CreationResetsTheSharedState) {
    PortalManager::_volume = 0.7f;
    PortalManager::portal_opened = true;
    PortalManager::readyToClose = true;
    // A second world is built while the fixture's own still lives; the checks pass only if its
    // creation overwrites the values set above.
    PortalRig again;
    EXPECT_EQ(PortalManager::_volume, 0.0f);
    EXPECT_FALSE(PortalManager::portal_opened);
    EXPECT_FALSE(PortalManager::readyToClose);
}

TEST_F(Portal, WhileOpeningTheSurfaceMaskSoundAndOrbFollowTheValue) {
    const struct {
        // The ceiling flips between 0.005 and 0.01, so it shows strictly below 0.01. The negative
        // value covers the clamp to zero, and 0.999 stays last because the mask check after the
        // loop relies on it.
        float value;
        bool ceiling;
    } cases[] = {{0.0f, true}, {0.005f, true}, {0.01f, false}, {0.5f, false}, {-0.2f, true}, {0.999f, false}};
    for (const auto& c : cases) {
        frameAt(c.value);
        const float v = std::max(c.value, 0.0f);
        EXPECT_EQ(PortalManager::_volume, v) << c.value;
        EXPECT_FLOAT_EQ(surface().transform().localScale().x, 1.2f * v) << c.value;
        EXPECT_EQ(surface().transform().localScale(), Vec3(surface().transform().localScale().x)) << c.value;
        EXPECT_FLOAT_EQ(surface().maxRenderingDistance, 200.0f * v) << c.value;
        // The 0.08 keeps the divisor above zero: a value of 0 gives 1 / 0.08 = 12.5, a value of
        // 0.5 gives 1 / 0.58, about 1.72.
        EXPECT_FLOAT_EQ(mask(), 1.0f / (v + 0.08f)) << c.value;
        EXPECT_EQ(active("Ceiling"), c.ceiling) << c.value;
        EXPECT_FLOAT_EQ(sound(), v) << c.value;
        EXPECT_FLOAT_EQ(manager->current->multiplier, v) << c.value;
        EXPECT_FLOAT_EQ(obj("Orb/Glow")->getComponent<AudioSource>()->volume, v) << c.value;
        EXPECT_TRUE(left->fire && right->fire) << c.value;
        EXPECT_TRUE(active("LeftHand/RayParticles")) << c.value;
    }
    EXPECT_FLOAT_EQ(mask(), 1.0f / 1.079f);
    EXPECT_FALSE(PortalManager::portal_opened);
}

TEST_F(Portal, PhoneViewerOffsetsTheSoundAndOrbForOneFrame) {
    const struct {
        bool foldView, autoPumpIt;
        float value, heard;
        bool aimShown;
    } cases[] = {
        {false, false, 0.3f, 0.3f, true},   {true, false, 0.004f, 0.0f, true},
        {true, false, 0.3f, 0.295f, true},  {true, true, 0.3f, 0.301f, true},
        {true, true, 0.9995f, 1.0f, false}, {false, true, 0.9995f, 0.9995f, true},
    };
    for (const auto& c : cases) {
        PortalRig r;
        r.manager->foldView = c.foldView;
        r.manager->autoPumpIt = c.autoPumpIt;
        PortalManager::_volume = c.value;
        r.frames(1);
        EXPECT_NEAR(r.sound(), c.heard, 1e-6f) << c.foldView << c.autoPumpIt << c.value;
        EXPECT_NEAR(r.manager->current->multiplier, c.heard, 1e-6f) << c.foldView << c.autoPumpIt << c.value;
        EXPECT_EQ(r.active("PumpAim"), c.aimShown) << c.foldView << c.autoPumpIt << c.value;
        const bool placed = c.foldView && c.autoPumpIt;
        // The scene places the orb at (0, 1, 0.5), so a local position of zero shows that it was
        // moved.
        EXPECT_EQ(r.obj("Orb")->transform().localPosition() == Vec3(0), placed) << c.value;
        EXPECT_EQ(PortalManager::_volume, c.value) << "the offset leaves the opening value alone";
    }
}

TEST_F(Portal, TheCeremonyRunsOnItsTimelineFromTheOpeningFrame) {
    frames(3);
    obj("Sight")->setActive(true);
    frameAt(1.0f);
    const double T = w.world.time().timeAsDouble();
    EXPECT_EQ(w.logged.count("PortalOpened"), 1);
    EXPECT_TRUE(PortalManager::portal_opened);
    EXPECT_TRUE(active("alien"));
    EXPECT_FALSE(active("Sight"));
    EXPECT_FALSE(left->fire || right->fire) << "beams off from the opening frame";
    EXPECT_FLOAT_EQ(surface().transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(surface().maxRenderingDistance, 200.0f);
    EXPECT_FLOAT_EQ(mask(), 1.0f / 1.08f);

    // Value and sound fade to silence within 2 s; surface and mask keep their opening values.
    seconds(2.0);
    EXPECT_LE(sound(), 1e-4f);
    EXPECT_LE(manager->volume, 1e-4f);
    frameAt(1.0f);  // a value pushed up meanwhile does not open anything again
    // Waits until T + 125 s by subtracting what has already passed, so the frames spent above do
    // not shift the later checkpoints.
    seconds(125.0 - (w.world.time().timeAsDouble() - T));
    EXPECT_EQ(w.logged.count("PortalOpened"), 1);
    EXPECT_FLOAT_EQ(surface().transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(mask(), 1.0f / 1.08f);
    EXPECT_FALSE(active("alien/Sign 1"));
    EXPECT_EQ(alpha(0), 0.0f);

    // 130 s: the first chakra lights over 10 s; each next one in the frame after the last is full.
    seconds(130.05 - (w.world.time().timeAsDouble() - T));
    EXPECT_TRUE(active("alien/Sign 1"));
    EXPECT_GT(alpha(0), 0.0f);
    // At 0.05 s into a 10 s fade alpha is near 0.005; staying under 0.01 shows that the fade did
    // not begin early.
    EXPECT_LT(alpha(0), 0.01f);
    seconds(5.0);
    EXPECT_NEAR(alpha(0), 0.5f, 0.01f);
    EXPECT_EQ(alpha(1), 0.0f);
    seconds(5.1);
    EXPECT_GE(alpha(0), 1.0f);
    EXPECT_GT(alpha(1), 0.0f);
    EXPECT_TRUE(active("alien/Sign 2"));
    // Seven fades of 10 s from 130 s end near 200 s. The extra 0.1 s is about seven frames at 72
    // per second, which leaves room for the handovers.
    seconds(200.1 - (w.world.time().timeAsDouble() - T));
    for (int i = 0; i < 7; ++i)
        EXPECT_GE(alpha(i), 1.0f) << i;
    EXPECT_TRUE(active("alien/Sign 7"));
    EXPECT_FALSE(manager->chakrasActivated);

    // About 210 s: signs hidden, each chakra's flower at 10, the end sound on the controller's object.
    seconds(210.2 - (w.world.time().timeAsDouble() - T));
    EXPECT_TRUE(manager->chakrasActivated);
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(active(("alien/Sign " + std::to_string(i)).c_str())) << i;
    EXPECT_EQ(obj("Chakra 4/Look/Flower")->transform().localScale(), Vec3(10));
    // This is the Portal object's own source, separate from PortalSound, whose volume sound()
    // reads.
    auto* end = obj("Portal")->getComponent<AudioSource>();
    EXPECT_TRUE(end->isPlaying());
    EXPECT_EQ(end->clip, manager->endClip);
    EXPECT_EQ(end->volume, 1.0f);
    EXPECT_TRUE(active("Comets"));
    EXPECT_FALSE(PortalManager::readyToClose);

    // About 270 s: the beams may close the portal.
    seconds(270.2 - (w.world.time().timeAsDouble() - T));
    EXPECT_TRUE(PortalManager::readyToClose);
    EXPECT_EQ(PortalManager::_volume, 1.0f);
    EXPECT_FALSE(active("Comets"));
    EXPECT_TRUE(left->fire && right->fire);
    EXPECT_EQ(obj("Comets")->transform().position(), surface().transform().position());
}

// A step takes about 0.001 off the value: after 990 steps it is still just above 0.01, after 991
// it is near 0.009 and under the closing limit. The rig is built here, not by the fixture, because
// it needs the room.
TEST(PortalClosing, OneBeamFromOneTakes991Steps) {
    PortalRig r(kRoom);
    r.obj("RightHand")->transform().setRotation(Quat(1, 0, 0, 0));  // along +z: no wall
    PortalManager::portal_opened = true;
    PortalManager::readyToClose = true;
    PortalManager::_volume = 1.0f;
    r.manager->chakrasActivated = true;
    r.frames(1);  // the beams switch on
    // Counting log entries instead of frames leaves out the frames before the beam first reaches
    // the ceiling.
    auto steps = [&] { return r.w.logged.count("Ceiling"); };
    while (steps() < 990)
        r.frames(1);
    EXPECT_GT(PortalManager::_volume, 0.01f);
    r.frames(1);
    EXPECT_EQ(steps(), 991);
    EXPECT_LT(PortalManager::_volume, 0.01f);
    // The controller reads the value before this frame's step lowers it, so the beams and the
    // surface go off one frame later.
    EXPECT_TRUE(r.left->fire) << "the controller saw 990 steps in this frame";
    EXPECT_TRUE(r.active("PortalSurface"));
    r.frames(1);
    EXPECT_FALSE(r.left->fire || r.right->fire);
    EXPECT_FALSE(r.active("PortalSurface"));
    EXPECT_TRUE(r.active("Ceiling"));
    EXPECT_FALSE(r.active("alien"));
    r.frames(100);
    EXPECT_EQ(steps(), 991);
}

TEST_F(Portal, TheEndObjectsAppearOnceTenSecondsAfterTheClose) {
    closingPhase();
    frames(1);
    frameAt(0.005f);  // the first closed frame
    EXPECT_FALSE(active("PortalSurface"));
    obj("Ceiling")->setActive(false);
    obj("alien")->setActive(true);
    frames(1);
    EXPECT_TRUE(active("Ceiling")) << "the closed phase is re-applied every frame";
    EXPECT_FALSE(active("alien"));
    EXPECT_FLOAT_EQ(mask(), 1.0f / 0.085f);
    // With the single frame above, this stops about 9.91 s after the close; the next 0.15 s
    // carries it past 10 s.
    seconds(9.9);
    EXPECT_FALSE(active("OM") || active("Sight"));
    seconds(0.15);
    EXPECT_TRUE(active("OM") && active("Sight"));
    // Hidden by hand, OM would reappear if the sequence ran a second time.
    obj("OM")->setActive(false);
    seconds(20.0);
    EXPECT_FALSE(active("OM")) << "the end sequence runs only once";
}

TEST(PortalScene, MissingContentIsReportedAndLeavesTheControllerIdle) {
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {R"("PS": { "ref": "surface" },)", "", "Portal: PortalManager.PS is not set"},
        {R"({ "ref": "c6" }, { "ref": "c7" } ])", R"({ "ref": "c6" } ])", "Chakras has 6 entries, not seven"},
        {"},\n        { \"name\": \"Sign 7\", \"active\": false } ]", "} ]",
         "alien 'alien' has 6 children, not seven"},
        {R"("RightHand": { "ref": "right" })", R"("RightHand": { "ref": "sound" })",
         "RightHand 'PortalSound' holds no active LaserStart"},
    };
    for (const auto& c : cases) {
        std::string text = kPortalRig;
        const size_t at = text.find(c.from);
        // A piece that is not in the rig text would leave no valid position for the replacement,
        // so the test stops here.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        PracticeWorld w;
        w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(text, "scenes/rig.json"));
        // On an intact rig this value opens the portal in one frame, so a flag that is still false
        // shows the controller did nothing.
        PortalManager::_volume = 1.0f;
        w.world.runFrames(2);
        EXPECT_TRUE(w.logged.contains(c.message)) << c.message;
        EXPECT_FALSE(PortalManager::portal_opened) << c.message;
    }
}

}  // namespace
