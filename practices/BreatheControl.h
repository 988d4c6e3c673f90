#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The breathing cue. One paced counter `time` runs at real speed while inhaling and 1.6 times slower
// while exhaling; each whole 10 units of it begin the next phase: an inhale (odd `counter`: `_in` at
// volume 0.4 and the cue `cold`) or an exhale (even: `_out` at 0.8 and the cue `heat`). A cue shows for
// the first 5 units of an inhale and 8 of an exhale. Cues are hidden by moving them 10,000 units up and
// shown at their parent's origin; the sound plays on the audio source of this object.
class BreatheControl : public Behaviour {
public:
    float time = 0.0f;  // paced counter, in pace units
    Ref<SceneObject> cold;
    Ref<SceneObject> heat;
    Ref<AudioClip> _in;
    Ref<AudioClip> _out;
    Ref<AudioSource> AS;  // replaced at start by the audio source of this object
    int counter = 0;
    int prev_counter = 0;
    bool breathe = false;  // inhaling

    static constexpr float kPeriod = 10.0f;
    static constexpr float kExhaleSlowdown = 1.6f;
    static constexpr float kInhaleShown = 5.0f;
    static constexpr float kExhaleShown = 8.0f;
    static constexpr float kHiddenHeight = 10000.0f;

    static void describe(TypeBuilder<BreatheControl>& t) {
        t.field("time", &BreatheControl::time)
            .field("cold", &BreatheControl::cold)
            .field("heat", &BreatheControl::heat)
            .field("_in", &BreatheControl::_in)
            .field("_out", &BreatheControl::_out)
            .field("AS", &BreatheControl::AS)
            .field("counter", &BreatheControl::counter)
            .field("prev_counter", &BreatheControl::prev_counter)
            .field("breathe", &BreatheControl::breathe);
    }

protected:
    void start() override;
    void update() override;

private:
    static void hide(Ref<SceneObject>& cue);
    static void show(Ref<SceneObject>& cue);
    void begin(const Ref<AudioClip>& clip, float volume);
};
