#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Time.h"

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    position_ = 0.0;
    startedFrame_ = Component::time().frameCount();
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0.0;
}

int AudioSource::timeSamples() const {
    return clip ? static_cast<int>(position_ * clip->frequency) : 0;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::lateUpdate() {
    if (!playing_) return;
    if (!clip) {
        stop();
        return;
    }
    // The frame that started the clip has not played any of it yet.
    if (startedFrame_ == Component::time().frameCount()) return;
    position_ += Component::time().deltaTime();
    double length = clip->length();
    if (position_ < length) return;
    if (loop && length > 0.0)
        position_ = std::fmod(position_, length);
    else
        stop();
}
