#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "rig/HeadBodyRig.h"

// Plays the avatar's walk from the head's horizontal speed: each physics step the head's velocity, in the
// body's own axes, sets the animator's bool "isWalking" (faster than speedMinimum) and moves its floats "x"
// (sideways, right positive) and "y" (forward) a fraction lerpFactor of the way toward it, each clamped to
// -1..1. Needs the animator and the HeadBodyRig on its own object.
class WalkingController : public Behaviour {
public:
    static void describe(TypeBuilder<WalkingController>& t) {
        t.field("speedMinimum", &WalkingController::speedMinimum)
            .field("lerpFactor", &WalkingController::lerpFactor);
    }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    float speedMinimum = 0.05f;  // m/s
    float lerpFactor = 0.3f;     // per physics step, 0 to 1
    Ref<Animator> animator;
    Ref<HeadBodyRig> rig;
    Ref<Transform> headTarget;  // the rig's head.VRTarget
    Vec3 previousPosition{0.0f};
};
