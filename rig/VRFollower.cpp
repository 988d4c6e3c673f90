#include "rig/VRFollower.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"

void VRFollower::start() {
    group_ = getComponent<CanvasGroup>();
}

void VRFollower::update() {
    time += Behaviour::time().deltaTime();
    Transform& own = transform();
    if (T) {
        const float s = clamp01(smooth);
        own.setPosition(previousPos + (T->position() - previousPos) * s);
        // A blend of the all-zero rotation with weight 0 has no direction: the panel keeps its own then.
        if (s > 0.0f || glm::dot(previousRot, previousRot) > 0.0f)
            own.setRotation(nlerp(previousRot, T->rotation(), s));
        previousPos = own.position();
        previousRot = own.rotation();
    }
    if (group_) group_->alpha = 16.0f - time;
}
