#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// Decoded sound: float samples in [-1, 1], interleaved by channel.
class AudioClip : public Asset {
public:
    int channels = 1;
    int frequency = 44100;    // frames per second
    std::vector<float> data;  // frames × channels

    // Length in frames (samples per channel).
    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
    // Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(samples()) / frequency : 0.0; }

    // Decodes a sound file (WAV and the other formats libsndfile reads) from its real path; shownName
    // names it in errors. Throws LoadError.
    static std::unique_ptr<AudioClip> fromFile(const std::string& realPath, const std::string& shownName);
};
