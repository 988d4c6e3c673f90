#pragma once

#include <string>

#include "engine/core/Format.h"
#include "engine/physics/Collider.h"

// A capsule that its owner moves (move) instead of the simulation: it stops at solid colliders, slides
// along them, climbs steps up to stepOffset high and tells whether it stands on something. It stays
// upright whatever its object's rotation; rays and triggers meet it like any collider, and bodies it meets
// are pushed away.
class CharacterController : public Collider {
public:
    float height = 2.0f;  // from end to end, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;

    // Where a move touched something.
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    // Moves the object by motion (metres, this frame's whole motion; gravity is the caller's), up to the
    // first solid collider in its way and along it. Returns the CollisionFlags it touched.
    int move(Vec3 motion);
    // The last move touched something below.
    bool isGrounded() const { return grounded_; }

    Params params() const override;

    static void describe(TypeBuilder<CharacterController>& t) {
        t.field("center", &Collider::center)
            .field("height", &CharacterController::height)
            .field("radius", &CharacterController::radius)
            .field("stepOffset", &CharacterController::stepOffset)
            .check("radius", [](const CharacterController& c) { return mustNotBeNegative(c.radius); })
            .check("height",
                   [](const CharacterController& c) -> std::string {
                       if (c.height >= 2.0f * c.radius) return "";
                       return "must be at least the diameter " + formatFloat(2.0f * c.radius) + ", got " +
                              formatFloat(c.height);
                   })
            .check("stepOffset",
                   [](const CharacterController& c) { return mustNotBeNegative(c.stepOffset); });
    }

private:
    bool grounded_ = false;
};
