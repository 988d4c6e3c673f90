#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class AudioMixer;

// Plays a clip. It keeps its state and its play position, which follows the frame clock from the moment of
// play() (updated late in each frame); a clip that does not loop stops at its end, a looping one wraps.
// Disabling the source (or its object) stops it; enabling it plays when playOnAwake is set. Where the run
// has a sound output, the source enrols with its mixer, which plays what the source plays.
class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;

    // Plays the clip from its start (again, when already playing).
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Play position in seconds and in frames of the clip.
    double time() const { return position_; }
    int timeSamples() const;
    // How many times play() has started the clip (the mixer restarts its voice when this changes).
    int playCount() const { return plays_; }

    Enrolment* enrolment() const override;

    static void describe(TypeBuilder<AudioSource>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .method("Play", &AudioSource::play)
            .method("Stop", &AudioSource::stop);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    double position_ = 0.0;
    double startTime_ = 0.0;  // clock time of play()
    bool playing_ = false;
    int plays_ = 0;
};
