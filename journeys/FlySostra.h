#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// The gaze-started forward flight. Once `fly` is set, the object steps along its own forward axis each
// frame; the head's roll sets the pace: a tilt to the right beyond 5° speeds up, to the left slows down
// to a standstill, by |roll| / 5000 a frame, and within ±5° the last rate carries on. Whether flying or
// not, the object is kept inside the box x, z in [-limit, limit], y in [-200, limit]. Steps are per frame,
// not scaled by frame time; there is no physics body.
class FlySostra : public Behaviour {
public:
    static constexpr float kDeadZone = 5.0f;        // degrees of roll that keep the rate
    static constexpr float kRollPerRate = 5000.0f;  // degrees of roll per unit of speed change a frame
    static constexpr float kFloor = -200.0f;

    float limit = 1000.0f;
    bool fly = false;
    float speed = 0.05f;    // step length a frame, before multi
    float maxSpeed = 0.5f;  // speed stays within [0, maxSpeed]
    float multi = 1.0f;
    float ea = 0.0f;         // this frame's roll, (-180, 180]
    float speedDiff = 0.0f;  // change of speed a frame

    static void describe(TypeBuilder<FlySostra>& t) {
        t.field("limit", &FlySostra::limit)
            .field("fly", &FlySostra::fly)
            .field("speed", &FlySostra::speed)
            .field("maxSpeed", &FlySostra::maxSpeed)
            .field("multi", &FlySostra::multi)
            .field("ea", &FlySostra::ea)
            .field("speedDiff", &FlySostra::speedDiff);
    }

protected:
    void update() override;
};
