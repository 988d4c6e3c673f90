#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "rig/VRMap.h"

// An avatar body that hangs below the tracked head. Each physics step the body keeps the offset it had to
// the head constraint before its first frame, turns part of the way toward the horizontal direction of the
// head constraint's chosen axis, and copies the tracked head and hands onto the rig's targets.
class HeadBodyRig : public Behaviour {
public:
    // Which axis of the head constraint gives the facing direction.
    enum class ForwardAxis { blue = 0, green = 1, red = 2 };

    VRMap head;
    VRMap rightHand;
    VRMap leftHand;
    Ref<Transform> headConstraint;
    float turnFactor = 1.0f;  // each step closes step time × turnFactor of the remaining turn
    ForwardAxis forwardAxis = ForwardAxis::blue;

    static void describe(TypeBuilder<HeadBodyRig>& t) {
        t.field("head", &HeadBodyRig::head)
            .field("rightHand", &HeadBodyRig::rightHand)
            .field("leftHand", &HeadBodyRig::leftHand)
            .field("headConstraint", &HeadBodyRig::headConstraint)
            .field("turnFactor", &HeadBodyRig::turnFactor)
            .field("forwardAxis", &HeadBodyRig::forwardAxis);
    }

protected:
    void start() override;
    void fixedUpdate() override;

private:
    Vec3 offset_{0.0f};  // body position minus the head constraint's, taken before the first frame
};
