#include "rig/IKTargetFollowVRRig.h"

#include <algorithm>

#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"

void IKTargetFollowVRRig::lateUpdate() {
    Transform& body = transform();
    // The head's IK target still holds the pose the mapping gave it in the previous frame.
    if (head.ikTarget) body.setPosition(head.ikTarget->position() + headBodyPositionOffset);
    if (head.vrTarget) {
        const float yaw = head.vrTarget->eulerAngles().y;
        const Vec3 own = body.eulerAngles();
        const Quat target = fromEuler(Vec3(own.x, yaw, own.z));
        body.setRotation(nlerp(body.rotation(), target, std::clamp(turnSmoothness, 0.0f, 1.0f)));
    }
    head.Map();
    leftHand.Map();
    rightHand.Map();
}
