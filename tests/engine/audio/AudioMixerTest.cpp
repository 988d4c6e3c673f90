/*
 * Mixes small hand-made clips and compares the output samples with exact expected values. MixWorld
 * builds the world, starts its source in the constructor and offers left() to pull frames;
 * successive pulls continue from where the last one stopped. The tests cover gain by distance and
 * volume, looping and ending, and channel order.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

// A world with a mixer and one source whose clip is made in code: 100 frames per second, so a mix at
// 100 frames per second steps one clip frame per output frame.
struct MixWorld {
    World world;
    AudioMixer& mixer = world.addService(std::make_unique<AudioMixer>());
    AudioClip clip;
    AudioSource* source = nullptr;

    // The clip's data, rate and loop flag are all set before play(), so a test can mix as soon as
    // the object exists.
    MixWorld(std::vector<float> samples, bool loop) {
        clip.frequency = 100;
        clip.data = std::move(samples);
        Scene& scene = world.scenes().createScene("s");
        SceneObject* o = scene.createObject("Speaker");
        source = o->addComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = &clip;
        source->loop = loop;
        source->play();
    }
    // The output is interleaved stereo: two floats per frame, with the left channel at the even
    // indices.
    std::vector<float> left(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        mixer.mix(out, frames, 100);
        std::vector<float> l;
        for (int i = 0; i < frames; ++i)
            l.push_back(out[static_cast<size_t>(i) * 2]);
        return l;
    }
};

TEST(AudioMixer, LoudnessFallsWithDistanceBeyondOneMetreAndStopsFarAway) {
    struct Case {
        // Gain is 1 up to one metre and 1 / distance after that, so 500 m still gives 0.002, but
        // 501 m is cut to exactly 0.
        float distance, gain;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {10.0f, 0.1f}, {500.0f, 0.002f}, {501.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AudioMixer::attenuation(c.distance), c.gain) << c.distance;

    // Every sample is 1 and the clip loops, so each mixed value is the gain itself, wherever the
    // voice stands.
    MixWorld w({1, 1, 1, 1}, true);
    w.source->volume = 0.5f;
    w.source->transform().setPosition(Vec3(0, 0, 4));
    const Vec3 ear(0.0f);
    w.mixer.setListener(&ear);
    // Volume 0.5 times 1/4 for a source four metres away gives 0.125.
    EXPECT_FLOAT_EQ(w.left(1)[0], 0.5f * 0.25f);
    // Without a listener distance plays no part, so the volume alone remains.
    w.mixer.setListener(nullptr);
    EXPECT_FLOAT_EQ(w.left(1)[0], 0.5f);

    // A volume outside silent..full is heard as its nearest end.
    for (auto [volume, heard] : {std::pair{-0.0069f, 0.0f}, {1.5f, 1.0f}}) {
        w.source->volume = volume;
        EXPECT_FLOAT_EQ(w.left(1)[0], heard) << volume;
    }
}

TEST(AudioMixer, ALoopingClipWrapsAndAClipThatDoesNotLoopEndsInSilence) {
    MixWorld looping({0.1f, 0.2f, 0.3f}, true);
    // Seven frames from a three-frame clip cross the end twice: 3 + 3 + 1.
    std::vector<float> got = looping.left(7);
    std::vector<float> want = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << i;

    MixWorld once({0.1f, 0.2f, 0.3f}, false);
    got = once.left(5);
    want = {0.1f, 0.2f, 0.3f, 0.0f, 0.0f};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
    // Mixing on after the end must not restart the voice.
    EXPECT_EQ(once.left(2), (std::vector<float>{0.0f, 0.0f}));
    once.source->play();  // a new play starts the voice again from the clip's start
    EXPECT_NEAR(once.left(1)[0], 0.1f, 1e-6f);
}

TEST(AudioMixer, AStereoClipKeepsItsChannelsAndASourceThatStopsFallsSilent) {
    MixWorld w({0.25f, -0.5f, 0.25f, -0.5f}, true);
    // The constructor has already called play(), so the new channel count must take effect on a
    // running voice: the four samples now form two frames.
    w.clip.channels = 2;
    // Mixed directly, because left() would discard the right channel that this test needs to see.
    std::vector<float> out(4, 0.0f);
    w.mixer.mix(out, 2, 100);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
    w.source->stop();
    // The clip loops, so silence here can only come from stop().
    EXPECT_EQ(w.left(2), (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
