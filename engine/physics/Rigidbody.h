#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/ValueChecks.h"

// A body that the simulation moves: its colliders (on its object and below it) give its shape. A dynamic
// body moves its object's transform after each step; a kinematic one follows its transform and pushes
// what it meets. Forces and torques added during a frame act on the next step only. Writing the object's
// transform moves the body there.
class Rigidbody : public Component {
public:
    float mass = 1.0f;  // kilograms, above 0
    float drag = 0.0f;  // per second: each step slows the velocity by drag × step length (at most all of it)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // Metres per second and radians per second in the world, as of the last step (or as last written).
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w);

    Enrolment* enrolment() const override;

    static void describe(TypeBuilder<Rigidbody>& t) {
        t.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
            .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
            .check("mass",
                   [](const Rigidbody& r) -> std::string {
                       return r.mass > 0.0f ? "" : "must be above 0, got " + formatFloat(r.mass);
                   })
            .check("drag", [](const Rigidbody& r) { return mustNotBeNegative(r.drag); })
            .check("angularDrag", [](const Rigidbody& r) { return mustNotBeNegative(r.angularDrag); });
    }

private:
    friend class BulletScene;

    // What was added since the last step, by kind.
    struct Pending {
        Vec3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
        Vec3 torque{0.0f}, angularAcceleration{0.0f}, torqueImpulse{0.0f}, angularVelocityChange{0.0f};
        bool any = false;
    };
    Pending pending_;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool velocityWritten_ = false;
    bool angularVelocityWritten_ = false;
};
