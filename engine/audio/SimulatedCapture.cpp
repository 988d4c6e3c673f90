#include "engine/audio/SimulatedCapture.h"

#include <algorithm>
#include <cmath>

namespace {

// The number of samples at `frequency` in `seconds`; a hair of slack keeps 0.02 s at 16 kHz at 320
// although sums of frame times are never exact.
long long samplesIn(double seconds, int frequency) {
    return static_cast<long long>(std::floor(seconds * frequency + 1e-6));
}

}  // namespace

SimulatedCapture::SimulatedCapture(std::vector<std::string> deviceNames) : names_(std::move(deviceNames)) {
    for (const auto& name : names_)
        devices_[name];
}

bool SimulatedCapture::play(const std::string& device, AudioClip& clip, double at) {
    auto it = devices_.find(device);
    if (it == devices_.end()) return false;
    it->second.sounds.push_back(Sound{&clip, at, {}});
    return true;
}

bool SimulatedCapture::open(const std::string& device, int frequency, double now) {
    auto it = devices_.find(device);
    if (it == devices_.end() || frequency <= 0) return false;
    Device& d = it->second;
    d.open = true;
    d.frequency = frequency;
    d.openedAt = now;
    d.taken = 0;
    return true;
}

void SimulatedCapture::close(const std::string& device) {
    auto it = devices_.find(device);
    if (it != devices_.end()) it->second.open = false;
}

void SimulatedCapture::read(const std::string& device, double now, std::vector<float>& out) {
    auto it = devices_.find(device);
    if (it == devices_.end() || !it->second.open) return;
    Device& d = it->second;
    const long long upTo = samplesIn(now - d.openedAt, d.frequency);
    if (upTo <= d.taken) return;
    const std::size_t first = out.size();
    out.resize(first + static_cast<std::size_t>(upTo - d.taken), 0.0f);

    // Recording sample k stands at openedAt + k / frequency; a sound's sample j at at + j / frequency.
    std::erase_if(d.sounds, [](const Sound& s) { return !s.clip; });
    for (Sound& sound : d.sounds) {
        auto [converted, fresh] = sound.converted.try_emplace(d.frequency);
        if (fresh) converted->second = sound.clip->monoSamples(d.frequency);
        const std::vector<float>& samples = converted->second;
        const long long offset = std::llround((sound.at - d.openedAt) * d.frequency);
        const long long from = std::max(d.taken, offset);
        const long long to = std::min(upTo, offset + static_cast<long long>(samples.size()));
        for (long long k = from; k < to; ++k)
            out[first + static_cast<std::size_t>(k - d.taken)] +=
                samples[static_cast<std::size_t>(k - offset)];
    }
    d.taken = upTo;
    // A sound heard to its end is done with.
    std::erase_if(d.sounds, [&](const Sound& s) {
        const auto& samples = s.converted.at(d.frequency);
        return std::llround((s.at - d.openedAt) * d.frequency) + static_cast<long long>(samples.size()) <=
               d.taken;
    });
}
