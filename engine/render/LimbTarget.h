#pragma once

#include "engine/anim/AvatarIKGoal.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// An avatar's IK set-up for one limb: on the animator's object, in each IK pass it puts the limb's goal
// on the target's position with the given weight (the target is an object that a rig moves).
class LimbTarget : public Behaviour {
public:
    AvatarIKGoal goal = AvatarIKGoal::LeftFoot;
    Ref<Transform> target;
    float weight = 1.0f;  // 0 to 1

    static void describe(TypeBuilder<LimbTarget>& t) {
        t.field("goal", &LimbTarget::goal)
            .field("target", &LimbTarget::target)
            .field("weight", &LimbTarget::weight);
    }

protected:
    void animatorIK(int layer) override;
};
