/*
 * Works out the rotation afresh from the target's position at each late update, so the offset
 * never builds up.
 */
#include "engine/render/LookAtAnimation.h"

#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"

void LookAtAnimation::lateUpdate() {
    if (!target) return;
    const Vec3 toTarget = target->position() - transform().position();
    // This is a squared length: 1e-12 stands for a distance of 1e-6.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return;  // on the target: no direction to face
    transform().setRotation(lookRotation(toTarget) * fromEuler(rotationOffset));
}
