#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

// Decoded sound: float samples in [-1, 1], interleaved by channel.
class AudioClip : public Asset {
public:
    // The most samples (frames × channels) a clip holds: 512 MiB of samples, 23 minutes of 48 kHz stereo.
    static constexpr long long kMaxSamples = 1LL << 27;
    // The sample rates a sound file may have, in Hz: what sound devices play and record.
    static constexpr int kMinFrequency = 8000;
    static constexpr int kMaxFrequency = 192000;

    int channels = 1;
    int frequency = 44100;    // frames per second
    std::vector<float> data;  // frames × channels

    // Length in frames (samples per channel).
    int samples() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
    // Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(samples()) / frequency : 0.0; }

    // Copies data.size() values (frames × channels) into data, from the frame offsetSamples on; a copy that
    // reaches the end of the clip goes on from its start, as around a looping clip's ring. False, copying
    // nothing, for an empty clip or an offset outside it.
    bool getData(std::span<float> out, int offsetSamples) const;

    // The clip as one channel at the given frequency: channels averaged, then resampled (band-limited,
    // so that nothing above the new frequency's Nyquist folds back). Sample k stands at k / frequency
    // seconds, like frame k of the clip at k / this->frequency. At most kMaxSamples long: a clip of a
    // very low rate is cut there.
    std::vector<float> monoSamples(int targetFrequency) const;

    // Decodes a sound file (WAV and the other formats libsndfile reads) from its real path; shownName
    // names it in errors. Throws LoadError, also for a header that claims more frames than the file
    // holds or than kMaxSamples, and for a sample rate outside kMinFrequency..kMaxFrequency.
    static std::unique_ptr<AudioClip> fromFile(const std::string& realPath, const std::string& shownName);
};
