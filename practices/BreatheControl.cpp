#include "practices/BreatheControl.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BreatheControl::hide(Ref<SceneObject>& cue) {
    if (cue) cue->transform().setLocalPosition(Vec3(0.0f, kHiddenHeight, 0.0f));
}

void BreatheControl::show(Ref<SceneObject>& cue) {
    if (cue) cue->transform().setLocalPosition(Vec3(0.0f));
}

void BreatheControl::start() {
    AS = gameObject().findComponent<AudioSource>();
    hide(cold);
    hide(heat);
}

void BreatheControl::begin(const Ref<AudioClip>& clip, float volume) {
    if (!AS) return;
    AS->clip = clip;
    AS->volume = volume;
    AS->play();
}

void BreatheControl::update() {
    const float dt = Component::time().deltaTime();
    time += breathe ? dt : dt / kExhaleSlowdown;
    // The whole periods, held within an int: a preset counter beyond its range saturates instead of
    // overflowing.
    const double periods = std::floor(static_cast<double>(time) / kPeriod);
    if (!(periods < static_cast<double>(std::numeric_limits<int>::max())))
        counter = std::numeric_limits<int>::max();
    else if (periods < static_cast<double>(std::numeric_limits<int>::min()))
        counter = std::numeric_limits<int>::min();
    else
        counter = static_cast<int>(periods);
    const float p = std::fmod(time, kPeriod);
    if ((p > kInhaleShown && breathe) || (p > kExhaleShown && !breathe)) {
        hide(cold);
        hide(heat);
    }
    if (counter == prev_counter) return;
    prev_counter = counter;
    if (counter % 2 == 1) {
        breathe = true;
        begin(_in, 0.4f);
        show(cold);
    } else {
        breathe = false;
        begin(_out, 0.8f);
        show(heat);
    }
}
