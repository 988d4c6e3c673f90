#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// Decoded sound: float samples in [-1, 1], interleaved by channel.
class AudioClip : public Asset {
public:
    // The most samples (frames × channels) a clip holds: 512 MiB of samples, 23 minutes of 48 kHz stereo.
    static constexpr long long kMaxSamples = 1LL << 27;

    int channels = 1;
    int frequency = 44100;    // frames per second
    std::vector<float> data;  // frames × channels

    // Length in frames (samples per channel).
    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
    // Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(samples()) / frequency : 0.0; }

    // Decodes a sound file (WAV and the other formats libsndfile reads) from its real path; shownName
    // names it in errors. Throws LoadError, also for a header that claims more frames than the file
    // holds or than kMaxSamples.
    static std::unique_ptr<AudioClip> fromFile(const std::string& realPath, const std::string& shownName);
};
