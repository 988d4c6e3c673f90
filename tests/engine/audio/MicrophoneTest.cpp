#include "engine/audio/Microphone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/SdlCapture.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

namespace {

// A clip of constant channel values, `seconds` long.
std::unique_ptr<AudioClip> steady(int frequency, std::vector<float> channelValues, double seconds) {
    auto clip = std::make_unique<AudioClip>();
    clip->frequency = frequency;
    clip->channels = static_cast<int>(channelValues.size());
    // Rounded rather than cut, so a product just below a whole number does not lose a frame; 0.25
    // s at 44100 Hz is 11025 frames.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
    for (std::size_t f = 0; f < frames; ++f)
        clip->data.insert(clip->data.end(), channelValues.begin(), channelValues.end());
    return clip;
}

struct MicWorld : ::testing::Test {
    // Fifty steps a second: each step is 20 ms.
    World world{std::make_unique<SimulatedClock>(50.0)};
    SimulatedCapture* devices = nullptr;
    Microphone* mic = nullptr;

    void install(std::vector<std::string> names = {SimulatedCapture::kDefaultDevice}) {
        auto capture = std::make_unique<SimulatedCapture>(std::move(names));
        // The pointer is taken before ownership moves away; moving a unique_ptr leaves the object
        // at the same address, so tests can still play sounds into it.
        devices = capture.get();
        mic = &Microphone::install(world, std::move(capture));
    }
};

// A 44.1 kHz stereo sound played 0.3 s into the run is heard, one channel at 16 kHz, from sample 4800 of a
// recording started at 0, for its 0.25 s (4000 samples), and the ring wraps after a second.
TEST_F(MicWorld, SimulatedDeviceTurnsAnySoundIntoTheRecordingsFormatAtTheClocksTimes) {
    install();
    auto sound = steady(44100, {0.5f, 0.1f}, 0.25);
    ASSERT_TRUE(devices->play(SimulatedCapture::kDefaultDevice, *sound, 0.3));
    // The third argument is the length in seconds: one second at 16 kHz makes the 16000 samples
    // checked below.
    AudioClip* clip = mic->start(SimulatedCapture::kDefaultDevice, true, 1, 16000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 16000);
    EXPECT_EQ(clip->samples(), 16000);

    world.step();
    EXPECT_EQ(mic->getPosition(SimulatedCapture::kDefaultDevice), 320);  // 20 ms
    world.runUntil(0.6);
    EXPECT_EQ(mic->getPosition(SimulatedCapture::kDefaultDevice), 9600);
    const auto& ring = clip->data;
    // The sound covers samples 4800 up to but not including 8800, so the indices on both sides of
    // each edge are checked.
    for (int k : {0, 4000, 4799, 8800, 9599})
        EXPECT_EQ(ring[k], 0.0f) << k;
    // The two channels are averaged: (0.5 + 0.1) / 2 = 0.3.
    for (int k : {4800, 6000, 8799})
        EXPECT_NEAR(ring[k], 0.3f, 1e-4f) << k;

    world.runUntil(1.1);
    // 1.1 s is 17600 samples; less one turn of 16000 leaves 1600.
    EXPECT_EQ(mic->getPosition(SimulatedCapture::kDefaultDevice), 1600);
    EXPECT_TRUE(mic->isRecording(SimulatedCapture::kDefaultDevice));
    EXPECT_NEAR(ring[5000], 0.3f, 0.01f);  // not yet written again
}

// Opened again, a device counts its samples from the new opening: what it hears half a second later is
// half a second of samples, with a sound played at that opening at their start.
TEST(SimulatedCapture, ADeviceOpenedAgainStartsFromItsNewOpening) {
    SimulatedCapture capture;
    const std::string device = SimulatedCapture::kDefaultDevice;
    auto sound = steady(16000, {0.5f}, 0.1);
    std::vector<float> heard;
    ASSERT_TRUE(capture.open(device, 16000, 0.0));
    capture.read(device, 1.0, heard);
    EXPECT_EQ(heard.size(), 16000u);
    capture.close(device);

    ASSERT_TRUE(capture.play(device, *sound, 2.0));
    ASSERT_TRUE(capture.open(device, 8000, 2.0));
    heard.clear();
    capture.read(device, 2.5, heard);
    ASSERT_EQ(heard.size(), 4000u);
    EXPECT_NEAR(heard[0], 0.5f, 0.05f);
    EXPECT_NEAR(heard[700], 0.5f, 1e-3f);
    EXPECT_EQ(heard[900], 0.0f);
}

TEST_F(MicWorld, RecordingThatDoesNotLoopEndsWhenFullAndEndKeepsTheClip) {
    install({"first", "second"});
    EXPECT_EQ(mic->devices(), (std::vector<std::string>{"first", "second"}));
    AudioClip* once = mic->start("first", false, 1, 8000);
    AudioClip* looping = mic->start("second", true, 1, 8000);
    ASSERT_TRUE(once && looping);
    world.runUntil(1.5);
    EXPECT_FALSE(mic->isRecording("first"));
    // A full recording reports its whole length instead of wrapping to 0, while the looping one is
    // at 12000 - 8000 = 4000.
    EXPECT_EQ(mic->getPosition("first"), 8000);
    EXPECT_EQ(mic->getPosition("second"), 4000);
    mic->end("second");
    world.runUntil(2.0);
    // Half a second passes after end(), yet the position stays where it stopped.
    EXPECT_EQ(mic->getPosition("second"), 4000);
    EXPECT_EQ(looping->samples(), 8000);

    // A new start on the device replaces its clip.
    Ref<AudioClip> old(looping);
    EXPECT_NE(mic->start("second", true, 2, 16000), nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(mic->getPosition("second"), 0);
}

TEST_F(MicWorld, UnknownDeviceOrBadFormatRecordsNothing) {
    // The explicit {} is an empty list and not the default argument, so there is no device at all.
    install({});
    EXPECT_TRUE(mic->devices().empty());
    EXPECT_EQ(mic->start("", true, 1, 16000), nullptr);
    EXPECT_EQ(mic->start(SimulatedCapture::kDefaultDevice, true, 1, 16000), nullptr);
    EXPECT_EQ(mic->getPosition(SimulatedCapture::kDefaultDevice), 0);
    EXPECT_FALSE(devices->play("nowhere", *steady(16000, {1.0f}, 0.1), 0.0));

    // A second world with the default device, so that only the format can be the reason for
    // refusal: first a length of 0, then a rate of 0.
    World other;
    auto& two = Microphone::install(other, std::make_unique<SimulatedCapture>());
    EXPECT_EQ(two.start(SimulatedCapture::kDefaultDevice, true, 0, 16000), nullptr);
    EXPECT_EQ(two.start(SimulatedCapture::kDefaultDevice, true, 1, 0), nullptr);
}

TEST(AudioClip, GetDataGoesOnAroundTheRing) {
    AudioClip clip;
    clip.data = {0, 1, 2, 3, 4, 5};
    std::vector<float> out(4);
    ASSERT_TRUE(clip.getData(out, 4));
    EXPECT_EQ(out, (std::vector<float>{4, 5, 0, 1}));
    // The offset must lie inside the clip: 6 is one past the last frame and is refused, not
    // wrapped to 0.
    EXPECT_FALSE(clip.getData(out, 6));
    EXPECT_FALSE(clip.getData(out, -1));
    clip.channels = 2;  // frames of two: offset 2 is value 4
    ASSERT_TRUE(clip.getData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{4, 5, 0, 1}));
}

// Puts an environment variable back as it was when the test ends.
struct Restore {
    // The members are initialised in declaration order, and value relies on had: a std::string
    // must not be built from the null that getenv returns for an unset variable. The text is
    // copied because a later setenv may overwrite what getenv points to.
    explicit Restore(const char* name)
        : name(name), had(getenv(name) != nullptr), value(had ? getenv(name) : "") {}
    // A variable that was unset is removed again, not left as an empty one.
    ~Restore() { had ? setenv(name, value.c_str(), 1) : unsetenv(name); }
    const char* name;
    bool had;
    std::string value;
};

TEST(SdlCapture, WithoutAnAudioDriverThereIsNoDevice) {
    // Declared before the capture, so it is destroyed after it and the variable stays in place for
    // the capture's whole life.
    const Restore driver("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlCapture capture;
    EXPECT_FALSE(capture.available());
    EXPECT_TRUE(capture.devices().empty());
    EXPECT_FALSE(capture.open("System audio capture device", 16000, 0.0));
}

// SDL's disk driver captures from a file of raw samples in the format asked for.
TEST(SdlCapture, CapturedSamplesReachTheRecording) {
    const Restore driver("SDL_AUDIODRIVER"), file("SDL_DISKAUDIOFILEIN");
    const auto raw =
        std::filesystem::temp_directory_path() / ("stillroom-capture-" + std::to_string(getpid()));
    {
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < 16000; ++i) {
            // A ramp from 0 to 0.99 that repeats every 100 samples, so a sample at the wrong place
            // shows in its value: index 57 must read 0.57 and index 999 must read 0.99.
            const float v = static_cast<float>(i % 100) / 100.0f;
            out.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
    auto capture = std::make_unique<SdlCapture>();
    ASSERT_TRUE(capture->available()) << capture->problem();
    const auto names = capture->devices();
    ASSERT_EQ(names.size(), 1u);
    // No world is involved, so nothing else calls update; the loop below has to.
    Microphone mic(std::move(capture));
    AudioClip* clip = mic.start(names[0], true, 1, 16000);
    ASSERT_NE(clip, nullptr);
    // Waits for at least 1000 samples, 62.5 ms of sound, and gives up after 100 tries of 20 ms,
    // about two seconds; the check after the loop tells the two outcomes apart.
    for (int tries = 0; tries < 100 && mic.getPosition(names[0]) < 1000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mic.update(0.0);
    }
    ASSERT_GE(mic.getPosition(names[0]), 1000);
    for (int k : {0, 1, 57, 999})
        EXPECT_FLOAT_EQ(clip->data[k], static_cast<float>(k % 100) / 100.0f) << k;
    std::filesystem::remove(raw);
}

}  // namespace
