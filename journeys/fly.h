#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

class Rigidbody;

// Flies its object's rigid body by the roll of the head (the main camera's own roll) once `ready`: a tilt
// to the right beyond 10° thrusts along the view by 10 × |roll| / brake, a tilt to the left beyond 15°
// drops the thrust and takes 0.5 % of the speed off each frame, and about level the held thrust keeps its
// length and turns a quarter of the way toward the view each frame. The thrust acts once per rendered
// frame; the speed is capped at MaxSpeed and the spin at 0.2 radians per second.
class fly : public Behaviour {
public:
    static constexpr float kThrustRoll = -10.0f;  // rolls below this thrust
    static constexpr float kBrakeRoll = 15.0f;    // rolls above this brake
    static constexpr float kBrakeLoss = 0.005f;   // share of the speed a braking frame takes off
    static constexpr float kTurnShare = 0.25f;    // how far the held thrust turns toward the view a frame
    static constexpr float kMaxSpin = 0.2f;       // radians per second

    bool ready = false;
    Vec3 SP{0.0f};     // the main camera's forward direction this frame
    float ang = 0.0f;  // the head's roll this frame, degrees in (-180, 180]
    float brake = 1.0f;
    float MaxSpeed = 4.0f;
    Vec3 force{0.0f};  // the held thrust

    static void describe(TypeBuilder<fly>& t) {
        t.field("ready", &fly::ready)
            .field("SP", &fly::SP)
            .field("ang", &fly::ang)
            .field("brake", &fly::brake)
            .field("MaxSpeed", &fly::MaxSpeed)
            .field("force", &fly::force);
    }

protected:
    void start() override;
    void update() override;

private:
    Ref<Rigidbody> body_;    // on this object, found at start
    bool noCamera_ = false;  // the missing main camera has been reported
};
