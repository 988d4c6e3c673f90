#include "journeys/fly.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/math/Euler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

void fly::start() {
    body_ = getComponent<Rigidbody>();
    if (!body_) log().error("fly: no Rigidbody on " + gameObject().name() + ": it cannot fly");
}

void fly::update() {
    if (!ready || !body_) return;
    Camera* camera = Camera::main(world());
    if (!camera) {
        if (!noCamera_) log().error("fly: no main camera to steer by");
        noCamera_ = true;
        return;
    }
    const Transform& head = camera->transform();
    // Read to a thousandth of a degree: a head set exactly at a bound reads as that bound, whatever the
    // rounding of its rotation.
    const float r = std::round(signedRoll(head.localRotation()) * 1000.0f) / 1000.0f;
    ang = r;
    SP = head.forward();
    if (r < kThrustRoll) {
        const float length = glm::length(SP);
        force = SP * 100.0f * (length * length * length) * (r / (kThrustRoll * brake));
        log().info("Force");
    } else if (r > kBrakeRoll) {
        force = Vec3(0.0f);
        body_->addForce(-kBrakeLoss * body_->velocity(), ForceMode::VelocityChange);
    } else {
        const Vec3 view = head.forward();
        force += (view * glm::length(force) - force) * kTurnShare;
    }
    body_->addForce(force);

    const Vec3 v = body_->velocity();
    if (glm::dot(v, v) > MaxSpeed * MaxSpeed)
        body_->setVelocity(MaxSpeed > 0.0f ? glm::normalize(v) * MaxSpeed : Vec3(0.0f));
    const Vec3 w = body_->angularVelocity();
    if (glm::dot(w, w) > kMaxSpin * kMaxSpin) body_->setAngularVelocity(glm::normalize(w) * kMaxSpin);
}
