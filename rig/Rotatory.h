#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Adds `speed` degrees a frame (not scaled by time) to both the x and the y local euler angle.
class Rotatory : public Behaviour {
public:
    float speed = 0.0f;

    static void describe(TypeBuilder<Rotatory>& t) { t.field("speed", &Rotatory::speed); }

protected:
    void update() override;
};
