#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "rig/_VRMap.h"

// The IK avatar's body: late in each frame it stands at the head's IK target plus an offset (world axes),
// turns its yaw a fraction turnSmoothness of the way toward the tracked head's yaw (not scaled by time),
// then copies the tracked head and hands onto their IK targets.
class IKTargetFollowVRRig : public Behaviour {
public:
    float turnSmoothness = 0.1f;  // 0 to 1, per frame
    _VRMap head;
    _VRMap leftHand;
    _VRMap rightHand;
    Vec3 headBodyPositionOffset{0.0f};

    static void describe(TypeBuilder<IKTargetFollowVRRig>& t) {
        t.field("turnSmoothness", &IKTargetFollowVRRig::turnSmoothness)
            .field("head", &IKTargetFollowVRRig::head)
            .field("leftHand", &IKTargetFollowVRRig::leftHand)
            .field("rightHand", &IKTargetFollowVRRig::rightHand)
            .field("headBodyPositionOffset", &IKTargetFollowVRRig::headBodyPositionOffset);
    }

protected:
    void lateUpdate() override;
};
