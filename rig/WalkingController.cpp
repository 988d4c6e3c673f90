#include "rig/WalkingController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

void WalkingController::start() {
    animator = getComponent<Animator>();
    rig = getComponent<HeadBodyRig>();
    if (rig) headTarget = rig->head.VRTarget;
    if (!animator || !headTarget)
        log().warning(gameObject().path() +
                      ": WalkingController needs an Animator and a HeadBodyRig with a head "
                      "VRTarget on its object; the avatar does not walk");
    if (headTarget) previousPosition = headTarget->position();
}

void WalkingController::fixedUpdate() {
    if (!animator || !headTarget) return;
    const float s = time().fixedDeltaTime();
    const Vec3 p = headTarget->position();
    const Vec3 v((p.x - previousPosition.x) / s, 0.0f, (p.z - previousPosition.z) / s);
    const Vec3 l = transform().inverseTransformDirection(v);
    previousPosition = p;
    const float x = animator->getFloat("x");
    const float y = animator->getFloat("y");
    animator->setBool("isWalking", glm::length(l) > speedMinimum);
    const float f = std::clamp(lerpFactor, 0.0f, 1.0f);
    animator->setFloat("x", x + (std::clamp(l.x, -1.0f, 1.0f) - x) * f);
    animator->setFloat("y", y + (std::clamp(l.z, -1.0f, 1.0f) - y) * f);
}
