#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

class CharacterController;
class Transform;

// A first-person walker for trying scenes on a desktop: "Mouse X" turns the body about its vertical axis,
// "Mouse Y" tilts the camera (never past straight up or down, and not at all for a camera turned about
// the vertical axis of its own), "Horizontal" and "Vertical" walk, "Jump" jumps from the ground, gravity
// pulls down; the character controller on the object moves with collisions. Mouse axes are this frame's
// motion; the walk is scaled by frame time.
class PlayerControls : public Behaviour {
public:
    float speed = 6.0f;        // metres per second at full deflection
    float jumpSpeed = 8.0f;    // upward metres per second of a jump
    float rotateSpeed = 0.8f;  // degrees per unit of mouse axis
    float gravity = 20.0f;     // metres per second squared

    static void describe(TypeBuilder<PlayerControls>& t) {
        t.field("speed", &PlayerControls::speed)
            .field("jumpSpeed", &PlayerControls::jumpSpeed)
            .field("rotateSpeed", &PlayerControls::rotateSpeed)
            .field("gravity", &PlayerControls::gravity)
            .property("moveDirection", &PlayerControls::velocity, &PlayerControls::setVelocity);
    }

    // The velocity of the last frame (its vertical part carries the fall and the jump).
    Vec3 velocity() const { return moveDirection; }
    void setVelocity(Vec3 v) { moveDirection = v; }

protected:
    void start() override;
    void update() override;

private:
    Vec3 moveDirection{0.0f};
    Ref<CharacterController> controller;
    Ref<Transform> playerCamera;
};
