#pragma once

#include <cstdint>
#include <vector>

class AudioFileOutput;
class AudioMixer;
class World;

// The sound card: an SDL2 output device fed, at the end of each frame, with the mix of the scene's audio
// sources, about a tenth of a second ahead. Without a device the run goes on silently, with one log line.
// With a recorder, what the device is fed is also written to its file (the device then runs at the
// recorder's rate).
class SdlAudioOutput {
public:
    static constexpr int kRate = 44100;

    SdlAudioOutput(World& world, AudioMixer& mixer, AudioFileOutput* recorder = nullptr);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open() const { return device_ != 0; }

private:
    void feed();

    World& world_;
    AudioMixer& mixer_;
    AudioFileOutput* recorder_;
    std::uint32_t device_ = 0;
    int rate_ = kRate;
    bool started_ = false;
    std::vector<float> buffer_;
};
