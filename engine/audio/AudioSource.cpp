/*
 * Play position is computed from the clock, not accumulated: play() notes the start time,
 * lateUpdate() turns the time since then into a position, and stop() resets it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

Enrolment* AudioSource::enrolment() const {
    return world().service<AudioMixer>();
}

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    ++plays_;
    position_ = 0.0;
    startTime_ = Component::time().timeAsDouble();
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
    // The clip has played for as long as the clock has run since play().
    const double played = Component::time().timeAsDouble() - startTime_;
    const double length = clip->length();
    if (played + 1e-9 < length) {
        position_ = played;
    } else if (loop && length > 0.0) {
        // With a 2 s clip and 5 s played, the position is 1 s. Testing length first avoids a
        // modulo by zero, which would give NaN.
        position_ = std::fmod(played + 1e-9, length);
    } else {
        stop();
    }
}
