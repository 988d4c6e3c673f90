#include <gtest/gtest.h>

#include <memory>

#include "PracticeWorld.h"
#include "engine/audio/AudioSource.h"
#include "practices/BreatheControl.h"

namespace {

// The cue on its object with the audio source, two cues under their places and two one-second clips.
struct BreathRig {
    PracticeWorld w;
    std::unique_ptr<AudioClip> inhale = clip(), exhale = clip();
    SceneObject* cold = w.object("Cold", w.object("ColdPlace"));
    SceneObject* heat = w.object("Heat", w.object("HeatPlace"));
    SceneObject* pacer = w.object("Breath");
    AudioSource* sound = pacer->addComponent<AudioSource>();
    BreatheControl* bc = make();

    static std::unique_ptr<AudioClip> clip() {
        auto c = std::make_unique<AudioClip>();
        c->frequency = 16000;
        c->data.assign(16000, 0.0f);
        return c;
    }
    BreatheControl* make() {
        sound->playOnAwake = false;
        auto* b = pacer->addComponent<BreatheControl>();
        b->cold = cold;
        b->heat = heat;
        b->_in = inhale.get();
        b->_out = exhale.get();
        return b;
    }
    bool shown(SceneObject* cue) const { return cue->transform().localPosition() == Vec3(0); }
    bool hidden(SceneObject* cue) const { return cue->transform().localPosition() == Vec3(0, 10000, 0); }
};

struct Breath : ::testing::Test, BreathRig {};

TEST_F(Breath, TheTimelineOfTheFirstTwoBreaths) {
    const struct {
        double t;
        bool breathe, coldShown, heatShown;
        int plays;
        const AudioClip* clip;
        float volume;
    } cases[] = {
        {0.1, false, false, false, 0, nullptr, 1.0f},
        {15.9, false, false, false, 0, nullptr, 1.0f},
        {16.1, true, true, false, 1, inhale.get(), 0.4f},
        {20.9, true, true, false, 1, inhale.get(), 0.4f},
        {21.1, true, false, false, 1, inhale.get(), 0.4f},
        {25.9, true, false, false, 1, inhale.get(), 0.4f},
        {26.1, false, false, true, 2, exhale.get(), 0.8f},
        {38.7, false, false, true, 2, exhale.get(), 0.8f},
        {38.9, false, false, false, 2, exhale.get(), 0.8f},
        {41.9, false, false, false, 2, exhale.get(), 0.8f},
        {42.1, true, true, false, 3, inhale.get(), 0.4f},
        {52.1, false, false, true, 4, exhale.get(), 0.8f},
        {68.1, true, true, false, 5, inhale.get(), 0.4f},
    };
    for (const auto& c : cases) {
        w.world.runUntil(c.t);
        EXPECT_EQ(bc->breathe, c.breathe) << c.t;
        EXPECT_EQ(shown(cold), c.coldShown) << c.t;
        EXPECT_EQ(hidden(cold), !c.coldShown) << c.t;
        EXPECT_EQ(shown(heat), c.heatShown) << c.t;
        EXPECT_EQ(sound->playCount(), c.plays) << c.t;
        EXPECT_EQ(sound->clip.get(), c.clip) << c.t;
        EXPECT_FLOAT_EQ(sound->volume, c.volume) << c.t;
    }
    EXPECT_EQ(bc->AS.get(), sound);
}

// A stall that carries the inhale from before its hide past its end skips that hide: both cues show
// until the exhale reaches its own hide.
TEST_F(Breath, ALongStallLeavesTheEndingCueBesideTheNewOne) {
    w.world.runUntil(17.0);
    ASSERT_TRUE(bc->breathe);
    bc->time = 19.99f;  // what a frame several seconds long would leave
    w.world.step();
    EXPECT_FALSE(bc->breathe);
    EXPECT_TRUE(shown(cold));
    EXPECT_TRUE(shown(heat));
    bc->time = 28.05f;
    w.world.step();
    EXPECT_TRUE(hidden(cold));
    EXPECT_TRUE(hidden(heat));
}

// A frame that raises the counter by two starts the phase of the new counter's parity: the inhale again,
// its sound restarted.
TEST_F(Breath, AJumpOfTwoCountersRepeatsThePhaseOfItsParity) {
    w.world.runUntil(17.0);
    ASSERT_EQ(bc->counter, 1);
    ASSERT_EQ(sound->playCount(), 1);
    bc->time = 30.5f;
    w.world.step();
    EXPECT_EQ(bc->counter, 3);
    EXPECT_EQ(bc->prev_counter, 3);
    EXPECT_TRUE(bc->breathe);
    EXPECT_EQ(sound->playCount(), 2);
    EXPECT_EQ(sound->clip.get(), inhale.get());
    EXPECT_TRUE(shown(cold));
}

TEST(BreathPreset, BreathingPresetMakesTheFirstPeriodTenSeconds) {
    BreathRig b;
    b.bc->breathe = true;
    b.w.world.runUntil(9.9);
    EXPECT_EQ(b.sound->playCount(), 0);
    b.w.world.runUntil(10.1);
    EXPECT_EQ(b.bc->counter, 1);
    EXPECT_TRUE(b.bc->breathe);
    EXPECT_EQ(b.sound->clip.get(), b.inhale.get());
}

}  // namespace
