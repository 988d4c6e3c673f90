/*
 * Records what is asked of a body without moving it: forces and torques are summed in pending_,
 * with one accumulator for each mode, while velocities replace the stored value and raise a
 * written flag.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += force;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += force;
            break;
    }
    // Tells that something was added, not that a sum is non-zero: forces (1,0,0) and (-1,0,0)
    // cancel out but still leave it true.
    pending_.any = true;
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending_.torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    pending_.any = true;
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    // The flag is needed because writing the value the body already has would otherwise leave no
    // trace.
    velocityWritten_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularVelocityWritten_ = true;
}

Enrolment* Rigidbody::enrolment() const {
    return world().service<Physics>();
}
