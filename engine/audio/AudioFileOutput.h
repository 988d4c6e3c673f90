#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

class AudioMixer;
class World;

// The mix of the scene's audio sources written to a WAV file (48 kHz, stereo, 16-bit), so that what a run
// plays can be heard and checked afterwards. Either it drives the mixer itself, at the end of each frame,
// with exactly the frames of the time that passed (a headless run is then sample-exact and the same each
// time), or it records what a sound device is fed (write, at the same rate). The file is complete once the
// output is destroyed.
class AudioFileOutput {
public:
    static constexpr int kRate = 48000;

    // Opens (replaces) the file; throws LoadError naming it when it cannot be written.
    AudioFileOutput(World& world, AudioMixer& mixer, const std::filesystem::path& file);
    ~AudioFileOutput();
    AudioFileOutput(const AudioFileOutput&) = delete;
    AudioFileOutput& operator=(const AudioFileOutput&) = delete;

    // Mixes every frame's share into the file from now on.
    void driveMixer();
    // Appends frames × 2 samples (left, right) at kRate that a device was fed.
    void write(std::span<const float> samples);

    std::int64_t framesWritten() const { return written_; }

private:
    void frame();

    World& world_;
    AudioMixer& mixer_;
    void* file_ = nullptr;  // SNDFILE
    std::int64_t written_ = 0;
    std::vector<float> buffer_;
    std::vector<short> pcm_;
};
