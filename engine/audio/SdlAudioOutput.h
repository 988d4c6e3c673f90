#pragma once

#include <cstdint>
#include <vector>

class AudioMixer;
class World;

// The sound card: an SDL2 output device fed, at the end of each frame, with the mix of the scene's audio
// sources, about a tenth of a second ahead. Without a device the run goes on silently, with one log line.
class SdlAudioOutput {
public:
    static constexpr int kRate = 44100;

    SdlAudioOutput(World& world, AudioMixer& mixer);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open() const { return device_ != 0; }

private:
    void feed();

    World& world_;
    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    int rate_ = kRate;
    bool started_ = false;
    std::vector<float> buffer_;
};
