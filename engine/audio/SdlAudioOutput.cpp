#include "engine/audio/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioFileOutput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

SdlAudioOutput::SdlAudioOutput(World& world, AudioMixer& mixer, AudioFileOutput* recorder)
    : world_(world), mixer_(mixer), recorder_(recorder) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        SDL_AudioSpec want{}, have{};
        // A recording is written at its own rate: the device then takes it, converted by SDL if it must.
        want.freq = recorder ? AudioFileOutput::kRate : kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, recorder ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            rate_ = have.freq;
        }
    }
    if (!device_) {
        world_.log().warning("audio: no output device (" + (why.empty() ? std::string("none found") : why) +
                             "); the run is silent");
        return;
    }
    buffer_.resize(static_cast<size_t>(rate_) / 5 * 2);
    world_.addFrameHook(FramePhase::Render, HookOrder::Present, [this](float) { feed(); });
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::feed() {
    mixer_.listenAtMainCamera(world_);
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
    const int ahead = rate_ / 10;
    const int frames = std::min(ahead - queued, static_cast<int>(buffer_.size() / 2));
    if (frames > 0) {
        std::fill(buffer_.begin(), buffer_.begin() + frames * 2, 0.0f);
        mixer_.mix(std::span<float>(buffer_.data(), static_cast<size_t>(frames) * 2), frames, rate_);
        for (int i = 0; i < frames * 2; ++i)
            buffer_[static_cast<size_t>(i)] = std::clamp(buffer_[static_cast<size_t>(i)], -1.0f, 1.0f);
        SDL_QueueAudio(device_, buffer_.data(), static_cast<std::uint32_t>(frames * 2 * sizeof(float)));
        if (recorder_)
            recorder_->write(std::span<const float>(buffer_.data(), static_cast<size_t>(frames) * 2));
    }
    if (!started_) {
        started_ = true;
        SDL_PauseAudioDevice(device_, 0);
    }
}
