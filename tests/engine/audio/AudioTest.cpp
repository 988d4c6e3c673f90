/*
 * Tests sound files on their way from disk to a playing source. The fixture writes small WAV files
 * into a temporary folder, opens a world on it and registers the audio types; the tests then load
 * clips through the AssetStore or build a scene whose AudioSource refers to one. Playback is
 * checked against the world's simulated time, so the positions follow from the number of frames
 * run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ForgedFlac.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// WAV stores numbers with the low byte first; writing by shifts gives that order on any host.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit PCM WAV written byte by byte: frames × channels samples of the given value.
void writeWav(const fs::path& file, int rate, int channels, int frames, std::int16_t value) {
    std::ofstream out(file, std::ios::binary);
    // Two bytes per sample: 4000 mono frames make 8000 bytes, 4000 stereo frames 16000.
    const std::uint32_t bytes = static_cast<std::uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, then the samples.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk's body, the six fields that follow; the 1 after it marks plain
    // PCM.
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame; both must agree with the rate, channel count and
    // sample width or a reader may reject the file.
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (int i = 0; i < frames * channels; ++i)
        put16(out, static_cast<std::uint16_t>(value));
}

// A content folder of its own with two clips: 0.5 s mono at 8 kHz, 0.25 s stereo at 16 kHz.
struct AudioWorld : ::testing::Test {
    // The test's own name is part of the path, so tests of this fixture running at the same time
    // do not share or delete each other's files.
    fs::path root =
        fs::temp_directory_path() /
        ("stillroom-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    World world;
    TypeRegistry* registry = nullptr;

    void SetUp() override {
        fs::create_directories(root / "audio");
        writeWav(root / "audio/half.wav", 8000, 1, 4000, 16384);
        writeWav(root / "audio/stereo.wav", 16000, 2, 4000, -8192);
        std::ofstream(root / "audio/broken.wav") << "not a sound";
        registry = &installAssets(world, root);
        registerAudioTypes(*registry);
    }
    void TearDown() override { fs::remove_all(root); }

    // Loads a one-object scene from text and makes it active. The loop flag is spliced into the
    // JSON, and the path passed along only names the text: no such file is written. The reference
    // returned belongs to the scene.
    AudioSource& source(bool loop) {
        Scene& scene = world.scenes().setActiveScene(
            SceneLoader(world).loadText(std::string(R"({ "objects": [ { "name": "Bell", "components": [
                { "type": "AudioSource", "clip": "audio/half.wav", "volume": 0.5, "playOnAwake": true, "loop": )") +
                                            (loop ? "true" : "false") + " } ] } ] }",
                                        "scenes/bell.json"));
        return *scene.find("Bell")->getComponent<AudioSource>();
    }
};

TEST_F(AudioWorld, WavFilesDecodeToFloatSamples) {
    AssetStore& store = *world.service<AssetStore>();
    auto* mono = store.load<AudioClip>("audio/half.wav");
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->frequency, 8000);
    // samples() counts frames, not single values: the stereo clip below holds 8000 values but also
    // reports 4000, and 4000 / 16000 gives its 0.25 s.
    EXPECT_EQ(mono->samples(), 4000);
    EXPECT_DOUBLE_EQ(mono->length(), 0.5);
    // 16-bit values are scaled by 32768: 16384 becomes 0.5 and -8192 becomes -0.25.
    EXPECT_FLOAT_EQ(mono->data[100], 0.5f);
    auto* stereo = store.load<AudioClip>("audio/stereo.wav");
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->samples(), 4000);
    EXPECT_DOUBLE_EQ(stereo->length(), 0.25);
    EXPECT_FLOAT_EQ(stereo->data[1], -0.25f);
    try {
        store.load<AudioClip>("audio/broken.wav");
        // Reached only if the load did not throw.
        ADD_FAILURE() << "a text file loaded as a clip";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("audio/broken.wav: not a readable sound file"),
                  std::string::npos);
    }
    EXPECT_THROW(store.load<AudioClip>("audio/none.wav"), LoadError);
}

// Memory follows what a file holds: a header that claims more is refused, naming the file.
TEST_F(AudioWorld, HeaderClaimingMoreThanTheFileHoldsIsRefused) {
    // A null message marks the one file that must load. The second claim is within the clip limit
    // but exceeds the 16 frames present; the third is the largest number a 36-bit frame count can
    // hold and is refused for its size.
    const struct {
        const char* file;
        std::uint64_t claimed;
        const char* message;
    } cases[] = {
        {"audio/exact.flac", 16, nullptr},
        {"audio/more.flac", 100000, "audio/more.flac: the header claims 100000 frames, the file holds 16"},
        {"audio/huge.flac", (std::uint64_t{1} << 36) - 1,
         "audio/huge.flac: the header claims 68719476735 frames, more than a clip may hold (134217728 "
         "samples)"},
    };
    AssetStore& store = *world.service<AssetStore>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeForgedFlac(root / c.file, c.claimed);
        try {
            EXPECT_EQ(store.load<AudioClip>(c.file)->samples(), 16);
            // Reached only after a successful load, so a case that expects a message fails here.
            EXPECT_EQ(c.message, nullptr);
        } catch (const LoadError& e) {
            // A null pointer never equals a string here, so refusing the exact file would fail
            // too.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The simulated clock runs 72 frames a second; the clip lasts 36 frames.
TEST_F(AudioWorld, OneShotStopsAtItsEnd) {
    AudioSource& s = source(false);
    EXPECT_TRUE(s.isPlaying());  // playOnAwake, at time 0
    EXPECT_FLOAT_EQ(s.volume, 0.5f);
    world.runFrames(18);
    EXPECT_NEAR(s.time(), 0.25, 1e-6);
    // 18 / 72 = 0.25 s, which at 8000 Hz is sample 2000.
    EXPECT_EQ(s.timeSamples(), 2000);
    // Frame 35 is at 0.486 s, just short of the end; one more frame reaches it exactly.
    world.runFrames(17);
    EXPECT_TRUE(s.isPlaying());
    world.runFrames(1);  // 0.5 s
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    s.play();  // from the start again
    world.runFrames(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 2.0 / 72.0, 1e-6);
}

TEST_F(AudioWorld, LoopWrapsAndDisablingStops) {
    AudioSource& s = source(true);
    world.runFrames(43);  // 0.597 s into a 0.5 s loop
    EXPECT_TRUE(s.isPlaying());
    // One full pass is taken off: 0.597 - 0.5 leaves about 0.097 s.
    EXPECT_NEAR(s.time(), 43.0 / 72.0 - 0.5, 1e-6);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // Playing again first, so that the next check shows the effect of disabling and not of the
    // earlier stop().
    s.play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().setActive(true);  // playOnAwake plays again on enable
    EXPECT_TRUE(s.isPlaying());
    // The clip is removed while the source plays, so stop() too must cope with having none.
    s.clip.reset();
    s.stop();
    s.play();  // nothing to play
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
