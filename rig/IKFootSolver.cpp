#include "rig/IKFootSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/Physics.h"

void IKFootSolver::start() {
    footSpacing = transform().localPosition().x;
    oldPosition = currentPosition = newPosition = transform().position();
    lerp = 1.0f;
    if (!body) log().warning(gameObject().path() + ": IKFootSolver has no body; the foot never steps");
}

void IKFootSolver::update() {
    Transform& foot = transform();
    foot.setPosition(currentPosition + Vec3(0.0f, footYPosOffset, 0.0f));
    foot.setLocalRotation(fromEuler(footRotOffset));
    if (!body) return;

    Physics* physics = world().service<Physics>();
    const Vec3 origin = body->position() + body->right() * footSpacing + Vec3(0.0f, rayStartYOffset, 0.0f);
    RaycastHit hit;
    const bool hits =
        physics && physics->raycast(origin, Vec3(0.0f, -1.0f, 0.0f), hit, rayLength, terrainLayer);
    const bool otherStands = !otherFoot || !otherFoot->IsMoving();
    if (hits && glm::distance(newPosition, hit.point) > stepDistance && otherStands && lerp >= 1.0f) {
        lerp = 0.0f;
        Vec3 d = hit.point - currentPosition;
        d.y = 0.0f;
        const float len = glm::length(d);
        d = len > 1e-5f ? d / len : Vec3(0.0f);
        const Vec3 facing = body->forward();
        float angle = 0.0f;
        if (len > 1e-5f && glm::length(facing) > 1e-6f) {
            // In double precision, so that a step at 50 or 130 degrees reads as that.
            const glm::dvec3 a(d), b(glm::normalize(facing));
            angle =
                static_cast<float>(glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b))));
        }
        isMovingForward = angle < 50.0f || angle > 130.0f;
        newPosition = hit.point + d * (isMovingForward ? stepLength : sideStepLength) + footOffset;
    }
    if (lerp < 1.0f) {
        const float t = std::clamp(lerp, 0.0f, 1.0f);
        currentPosition = oldPosition + (newPosition - oldPosition) * t;
        currentPosition.y += std::sin(lerp * std::numbers::pi_v<float>) * stepHeight;
        lerp += time().deltaTime() * speed;
        // The step's last frame lands the foot on its target, rather than leaving it above the ground short
        // of it, where the last point of the arc was.
        if (lerp >= 1.0f) currentPosition = newPosition;
    } else {
        oldPosition = newPosition;
    }
}
