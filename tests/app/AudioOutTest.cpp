// The sound a session plays, written with --audio-out and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/SessionRunner.h"
#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = STILLROOM_CONTENT_DIR;

// Runs a session of the content folder in a scratch folder (its snapshots land there) with its sound
// written to a file, and reads the file back.
std::unique_ptr<AudioClip> recorded(const std::string& session) {
    const fs::path scratch = fs::temp_directory_path() / ("stillroom-audio-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path before = fs::current_path();
    fs::current_path(scratch);
    std::ostringstream out, err;
    SessionRunner runner(kContent, out, err);
    runner.setProgress(false);
    runner.setQuiet(true);
    runner.setAudioOut(scratch / "sound.wav");
    const int code = runner.run((kContent / "sessions" / session).string());
    fs::current_path(before);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    auto clip = AudioClip::fromFile((scratch / "sound.wav").string(), "sound.wav");
    fs::remove_all(scratch);
    return clip;
}

// Root mean square of the left channel from one time to another, in seconds.
double loudness(const AudioClip& clip, double from, double to) {
    double sum = 0.0;
    const int a = static_cast<int>(from * clip.frequency), b = static_cast<int>(to * clip.frequency);
    for (int i = a; i < b; ++i)
        sum += clip.data[static_cast<size_t>(i) * 2] * clip.data[static_cast<size_t>(i) * 2];
    return std::sqrt(sum / (b - a));
}

// The loudness of what is new against one second before: a sound looping once a second (the orb's hum)
// cancels out, a sound that starts stands out.
double novelty(const AudioClip& clip, double from, double to) {
    double sum = 0.0;
    const int a = static_cast<int>(from * clip.frequency), b = static_cast<int>(to * clip.frequency);
    for (int i = a; i < b; ++i) {
        const double d =
            clip.data[static_cast<size_t>(i) * 2] - clip.data[static_cast<size_t>(i - clip.frequency) * 2];
        sum += d * d;
    }
    return std::sqrt(sum / (b - a));
}

}  // namespace

TEST(AudioOut, TheOrbsHumRisesWithItsCharge) {
    auto clip = recorded("orb-pump.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 48000);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->samples(), 7 * 48000) << "every frame of the 7 s session";
    EXPECT_LT(loudness(*clip, 0.0, 1.9), 1e-4) << "no orb yet";
    const double early = loudness(*clip, 2.0, 2.5), middle = loudness(*clip, 3.0, 3.5),
                 full = loudness(*clip, 5.5, 6.5);
    EXPECT_GT(early, 0.005);
    EXPECT_GT(middle, early * 1.5);
    EXPECT_GT(full, middle * 1.2);
}

// The portal opens at 7 s; the end sound of the ceremony follows 210 s later, over the orb's steady hum.
TEST(AudioOut, ThePortalsEndSoundPlaysTwoHundredAndTenSecondsAfterItOpened) {
    auto clip = recorded("portal-meditation.json");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->samples(), 300 * 48000);
    EXPECT_LT(novelty(*clip, 200.0, 216.9), 0.002);
    double start = 0.0;
    for (double t = 200.0; t < 230.0 && start == 0.0; t += 0.01)
        if (novelty(*clip, t, t + 0.01) > 0.01) start = t;
    EXPECT_GT(start, 216.9);
    EXPECT_LT(start, 217.2);
    EXPECT_GT(novelty(*clip, 217.1, 218.0), 0.02);
}

TEST(AudioOut, AFileThatCannotBeWrittenIsABadRun) {
    std::ostringstream out, err;
    SessionRunner runner(kContent, out, err);
    runner.setProgress(false);
    runner.setAudioOut("/nonexistent-folder/sound.wav");
    EXPECT_EQ(runner.run((kContent / "sessions" / "orb-pump.json").string()), 2);
    EXPECT_NE(err.str().find("/nonexistent-folder/sound.wav: the sound file cannot be written"),
              std::string::npos)
        << err.str();
}
