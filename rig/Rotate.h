#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Spins its object by `speed` degrees a frame (not scaled by time) about each chosen local axis, x then y
// then z, each as a read and write of the local euler angles of its own.
class Rotate : public Behaviour {
public:
    bool x = false;
    bool y = false;
    bool z = false;
    float speed = 0.0f;

    static void describe(TypeBuilder<Rotate>& t) {
        t.field("x", &Rotate::x).field("y", &Rotate::y).field("z", &Rotate::z).field("speed", &Rotate::speed);
    }

protected:
    void update() override;
};
