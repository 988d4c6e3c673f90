#include <gtest/gtest.h>

#include <vector>

#include "OrbTemplate.h"
#include "practices/Shield.h"

namespace {

using Phase = Shield::shieldPhase;

// The pump with its camera at the origin, so a hand height is the measured height itself.
struct PumpRig {
    explicit PumpRig(double fps = 72.0) : w(fps) {}
    PracticeWorld w;
    SceneObject* camera = w.object("Main Camera");
    SceneObject* leftHand = w.object("LeftHand");
    SceneObject* rightHand = w.object("RightHand");
    SceneObject* aim = w.object("PumpAim");
    SceneObject* orbTemplate = makeOrbTemplate(w);
    Shield* shield = makeShield();

    Shield* makeShield() {
        Shield* s = w.object("Pump")->addComponent<Shield>();
        s->Camera = &camera->transform();
        s->left = &leftHand->transform();
        s->right = &rightHand->transform();
        s->OrbTemplate = orbTemplate;
        s->PumpAim = aim;
        return s;
    }
    // One frame with the right hand at height h, the left one tilt higher, spacing apart sideways.
    void frame(float h, float spacing = 0.1f, float tilt = 0.0f) {
        leftHand->transform().setPosition(Vec3(-spacing / 2, h + tilt, 0.3f));
        rightHand->transform().setPosition(Vec3(spacing / 2, h, 0.3f));
        w.world.step();
    }
    // Level frames from h0 down by step while above `to`; the change of the charge in each frame.
    std::vector<float> pump(float h0, float step, float to) {
        std::vector<float> gains;
        for (float h = h0; h > to; h -= step) {
            float before = shield->volume;
            frame(h);
            gains.push_back(shield->volume - before);
        }
        return gains;
    }
    int orbs() const { return countNamed(*w.scene, "Orb"); }
};

struct Pump : ::testing::Test, PumpRig {};

TEST(PumpStart, LevelAndStartingPoseLimits) {
    // A tilt taken mid-pump (hands far apart in height can never be close enough to start one); the
    // right hand at 0 makes the height difference exactly the tilt.
    const struct {
        const char* what;
        bool midPump;
        float h, spacing, tilt;
        bool level, top;
    } cases[] = {
        {"0.34 apart in height is level", true, 0.0f, 0.1f, 0.34f, true, true},
        {"0.35 apart is not", true, 0.0f, 0.1f, 0.35f, false, false},
        {"mean just above 0.15", false, 0.1501f, 0.1f, 0.0f, true, true},
        {"mean exactly 0.15", false, 0.15f, 0.1f, 0.0f, true, false},
        {"hands 0.19 apart", false, 0.5f, 0.19f, 0.0f, true, true},
        {"hands exactly 0.2 apart", false, 0.5f, 0.2f, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        PumpRig p;
        if (c.midPump) p.frame(0.6f);
        p.frame(c.h, c.spacing, c.tilt);
        EXPECT_EQ(p.shield->coherent, c.level) << c.what;
        EXPECT_EQ(p.shield->phase == Phase::top, c.top) << c.what;
        const bool spawned = c.midPump || c.top;
        EXPECT_EQ(p.orbs(), spawned ? 1 : 0) << c.what;
        EXPECT_EQ(static_cast<bool>(p.shield->current), spawned) << c.what;
    }
}

TEST_F(Pump, SpawnedOrbIsScaledAndPlacedBelowTheHead) {
    camera->transform().setPosition(Vec3(0.5f, 1.6f, -1));
    frame(1.6f + 0.6f);
    ASSERT_TRUE(shield->current);
    SceneObject& orb = shield->current->gameObject();
    EXPECT_EQ(orb.transform().parent(), nullptr);
    EXPECT_EQ(orb.transform().localScale(), Vec3(0.8f));
    EXPECT_EQ(shield->AS.get(), orb.transform().find("Hum")->gameObject().getComponent<AudioSource>());
    EXPECT_NEAR(shield->previousHeight, 0.6f, 1e-5f);
    frame(1.6f + 0.6f);  // the orb's first frame places it
    EXPECT_EQ(orb.transform().position(), Vec3(0.5f, 0.8f, -1));
}

TEST(PumpSpeed, GainIsTheTravelCappedAtOneHundredth) {
    const struct { float step, gain; } cases[] = {{0.05f, 0.01f}, {0.004f, 0.004f}, {0.01f, 0.01f}};
    for (const auto& c : cases) {
        PumpRig p;
        p.frame(0.6f);  // start: spawn, reference 0.6
        std::vector<float> gains = p.pump(0.6f - c.step, c.step, 0.05f);
        ASSERT_FALSE(gains.empty());
        for (float g : gains)
            EXPECT_NEAR(g, c.gain, 2e-5f) << "step " << c.step;
        EXPECT_EQ(p.shield->phase, Phase::top);
    }
}

TEST_F(Pump, CrossingFramesGainNothingAndTheBottomCountsAPump) {
    frame(0.205f);
    std::vector<float> gains = pump(0.195f, 0.01f, -0.46f);  // ... 0.005, -0.005 ... -0.445, -0.455
    const size_t crossCamera = 20, crossBottom = 65;
    EXPECT_EQ(gains[crossCamera], 0.0f);
    EXPECT_NEAR(gains[crossCamera + 1], 0.01f, 2e-5f);  // side gains from the next frame
    EXPECT_EQ(gains[crossBottom], 0.0f);
    EXPECT_NEAR(shield->volume, 0.64f, 1e-3f);
    EXPECT_EQ(shield->phase, Phase::bottom);
    EXPECT_EQ(shield->number, 0);
    frame(-0.6f);
    EXPECT_EQ(shield->phase, Phase::none);
    EXPECT_EQ(shield->number, 1);
    // From now on the reference lies below every pump: a second pump adds nothing, and nothing drains.
    frame(0.605f);
    EXPECT_EQ(shield->phase, Phase::top);
    pump(0.595f, 0.01f, -0.6f);
    EXPECT_NEAR(shield->volume, 0.64f, 1e-3f);
    EXPECT_EQ(orbs(), 1);
    EXPECT_FLOAT_EQ(shield->current->multiplier, shield->volume);
    EXPECT_FLOAT_EQ(shield->AS->volume, shield->volume);
}

TEST_F(Pump, FullPumpFillsToOneAndHidesTheAimOnTheFrameItWouldPass) {
    frame(0.605f);
    bool hidden = false;
    for (float h = 0.595f; h > -0.5f; h -= 0.01f) {
        float before = shield->volume;
        frame(h);
        if (!hidden && !aim->activeSelf()) {
            hidden = true;
            EXPECT_LT(before, 1.0f);
            EXPECT_EQ(shield->volume, 1.0f);  // clamped on the frame it went past
        }
        if (!hidden) {
            EXPECT_LT(shield->volume, 1.0f);
        }
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(shield->volume, 1.0f);
    EXPECT_EQ(shield->current->multiplier, 1.0f);
}

TEST_F(Pump, BrokenOffPumpReleasesTheOrbUntilTheNextPump) {
    frame(0.605f);
    pump(0.595f, 0.01f, 0.3f);
    ASSERT_GT(shield->volume, 0.25f);
    frame(0.3f, 0.1f, 0.4f);  // hands tilted
    EXPECT_EQ(shield->phase, Phase::none);
    EXPECT_EQ(shield->volume, 0.0f);
    EXPECT_TRUE(shield->current->ChillOut);
    EXPECT_EQ(shield->previousHeight, 100.0f);
    EXPECT_EQ(orbs(), 1);

    // The held orb is charged again by the next pump; no second orb.
    frame(0.5f);
    EXPECT_EQ(shield->phase, Phase::top);
    EXPECT_NEAR(shield->previousHeight, 0.5f, 1e-6f);
    pump(0.49f, 0.01f, 0.2f);
    EXPECT_NEAR(shield->volume, 0.3f, 1e-3f);
    EXPECT_EQ(orbs(), 1);
    EXPECT_FALSE(w.logged.contains("Instance 2"));
}

TEST_F(Pump, OrbLostMidPumpIsSpawnedAgain) {
    frame(0.6f);
    w.scene->destroy(shield->current->gameObject());
    frame(0.59f);  // destroyed at the end of that frame
    frame(0.58f);
    EXPECT_EQ(w.logged.count("Instance 2"), 1);
    EXPECT_TRUE(shield->current);
    EXPECT_EQ(orbs(), 1);
}

TEST_F(Pump, GazePumpSuspendsTheGestureButNotTheLevelCheck) {
    frame(0.6f);
    shield->autoPumpIt = true;
    pump(0.59f, 0.01f, 0.2f);
    EXPECT_EQ(shield->volume, 0.0f);
    EXPECT_EQ(shield->phase, Phase::top);
    frame(0.2f, 0.1f, 0.5f);
    EXPECT_EQ(shield->phase, Phase::none);
    EXPECT_FALSE(shield->current->ChillOut);  // no release while the gaze pumps
}

TEST_F(Pump, PhoneViewerRatesAndTheOrbAtItsOrigin) {
    shield->foldView = true;
    shield->autoPumpIt = true;
    int frames = 0;
    while (shield->volume < 1.0f && frames < 2000) {
        frame(-0.5f);  // hands at rest, no orb
        ++frames;
    }
    EXPECT_NEAR(frames, 1000, 3);
    frame(-0.5f);  // past full, at the latest
    EXPECT_FALSE(aim->activeSelf());

    shield->autoPumpIt = false;
    frames = 0;
    while (shield->volume > 0.0f && frames < 2000) {
        frame(-0.5f);
        ++frames;
    }
    EXPECT_NEAR(frames, 200, 2);

    // With an orb held (after a completed pump, so nothing releases it) the gaze holds it at its origin.
    shield->foldView = false;
    frame(0.6f);
    pump(0.59f, 0.01f, -0.6f);
    frame(-0.6f);
    ASSERT_EQ(shield->number, 1);
    shield->foldView = true;
    shield->autoPumpIt = true;
    for (int i = 0; i < 5; ++i) {
        frame(-0.6f);
        EXPECT_EQ(shield->current->transform().localPosition(), Vec3(0));
        EXPECT_FLOAT_EQ(shield->current->multiplier, shield->volume);
    }
}

// No amount is scaled by frame time: the same amounts per frame at another frame rate than 72.
TEST(PumpFrameRate, AmountsArePerFrameAtThirtyAndNinetyFramesPerSecond) {
    for (double fps : {30.0, 90.0}) {
        PumpRig fast(fps);
        fast.frame(0.6f);
        for (float g : fast.pump(0.55f, 0.05f, 0.1f))
            EXPECT_NEAR(g, 0.01f, 2e-5f) << fps;  // the cap
        PumpRig slow(fps);
        slow.frame(0.6f);
        for (float g : slow.pump(0.596f, 0.004f, 0.3f))
            EXPECT_NEAR(g, 0.004f, 2e-5f) << fps;  // the travel

        PumpRig gaze(fps);
        gaze.shield->foldView = true;
        gaze.shield->autoPumpIt = true;
        for (int i = 0; i < 100; ++i)
            gaze.frame(-0.5f);
        EXPECT_NEAR(gaze.shield->volume, 0.1f, 1e-4f) << fps;
        gaze.shield->autoPumpIt = false;
        for (int i = 0; i < 10; ++i)
            gaze.frame(-0.5f);
        EXPECT_NEAR(gaze.shield->volume, 0.05f, 1e-4f) << fps;
    }
}

TEST(PumpMissing, HeadOrHandDestroyedSinceTheStartStopsThePumpWhereItIs) {
    for (const char* gone : {"Main Camera", "LeftHand", "RightHand"}) {
        PumpRig p;
        p.frame(0.6f);
        p.pump(0.59f, 0.01f, 0.4f);
        p.w.scene->destroy(*p.w.scene->find(gone));
        p.w.world.step();  // gone at the end of this frame
        const float volume = p.shield->volume, height = p.shield->avarageHeight;
        ASSERT_EQ(p.shield->phase, Phase::top) << gone;
        // What is left keeps moving down, as a pump would.
        for (const char* name : {"Main Camera", "LeftHand", "RightHand"})
            if (SceneObject* o = p.w.scene->find(name)) o->transform().translate(Vec3(0, -0.3f, 0));
        p.w.world.runFrames(3);
        EXPECT_EQ(p.shield->volume, volume) << gone;
        EXPECT_EQ(p.shield->avarageHeight, height) << gone;
        EXPECT_EQ(p.shield->phase, Phase::top) << gone;
        EXPECT_FALSE(p.w.logged.contains("threw")) << gone;
    }
}

TEST(PumpMissing, RequiredReferencesAreNamedAndNothingHappens) {
    PumpRig p;
    p.shield->left.reset();
    p.shield->OrbTemplate.reset();
    p.frame(0.6f);
    EXPECT_EQ(p.w.logged.count("is not set"), 2);
    EXPECT_TRUE(p.w.logged.contains("Pump: Shield.left is not set; the component does nothing"));
    EXPECT_TRUE(p.w.logged.contains("Pump: Shield.OrbTemplate is not set"));
    EXPECT_EQ(p.orbs(), 0);
    EXPECT_EQ(p.shield->phase, Phase::none);
}

TEST(PumpMissing, TemplateWithoutOrbLookIsRefusedOnce) {
    PumpRig p;
    SceneObject* bare = p.w.scene->createDormant("Bare");
    p.w.scene->addTemplate(*bare);
    p.shield->OrbTemplate = bare;
    for (int i = 0; i < 3; ++i)
        p.frame(0.6f - 0.01f * static_cast<float>(i));
    EXPECT_EQ(p.w.logged.count("has no orbController"), 1);
    EXPECT_EQ(countNamed(*p.w.scene, "Bare"), 0);
}

}  // namespace
