#include "engine/audio/AudioFileOutput.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/LoadError.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

AudioFileOutput::AudioFileOutput(World& world, AudioMixer& mixer, const std::filesystem::path& file)
    : world_(world), mixer_(mixer) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f)
        throw LoadError(file.string() + ": the sound file cannot be written (" + sf_strerror(nullptr) + ")");
    file_ = f;
}

AudioFileOutput::~AudioFileOutput() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

void AudioFileOutput::driveMixer() {
    world_.addFrameHook(FramePhase::Render, HookOrder::Present, [this](float) { frame(); });
}

// The frames from the last one written up to the time the clock shows now.
void AudioFileOutput::frame() {
    const auto due = static_cast<std::int64_t>(std::llround(world_.time().timeAsDouble() * kRate));
    if (due <= written_) return;
    const int frames = static_cast<int>(std::min<std::int64_t>(due - written_, kRate));
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer_.listenAtMainCamera(world_);
    mixer_.mix(buffer_, frames, kRate);
    write(buffer_);
}

void AudioFileOutput::write(std::span<const float> samples) {
    pcm_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm_[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    sf_write_short(static_cast<SNDFILE*>(file_), pcm_.data(), static_cast<sf_count_t>(pcm_.size()));
    written_ += static_cast<std::int64_t>(samples.size() / 2);
}
