#include "rig/HeadBodyRig.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

void HeadBodyRig::start() {
    if (!headConstraint) {
        log().warning(gameObject().path() +
                      ": HeadBodyRig has no headConstraint; the body stays where it is");
        return;
    }
    offset_ = transform().position() - headConstraint->position();
}

void HeadBodyRig::fixedUpdate() {
    if (headConstraint) {
        Transform& body = transform();
        body.setPosition(headConstraint->position() + offset_);
        Vec3 axis = forwardAxis == ForwardAxis::green ? headConstraint->up()
                    : forwardAxis == ForwardAxis::red ? headConstraint->right()
                                                      : headConstraint->forward();
        axis.y = 0.0f;  // world up's part removed
        const float len = glm::length(axis);
        const Vec3 target = len > 1e-5f ? axis / len : Vec3(0.0f);
        const float t = std::clamp(time().fixedDeltaTime() * turnFactor, 0.0f, 1.0f);
        const Vec3 facing = body.forward();
        const Vec3 turned = facing + (target - facing) * t;
        // A facing that shrinks to nothing (a snap toward no direction) keeps the heading it had.
        if (glm::length(turned) > 1e-6f) body.setRotation(lookRotation(turned, Vec3(0.0f, 1.0f, 0.0f)));
    }
    head.Map();
    rightHand.Map();
    leftHand.Map();
}
