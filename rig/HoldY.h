#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Puts its object at the world origin, unturned, before its first frame; then each frame levels it:
// pitch and roll fade out at frame time × `speed`, the yaw stays.
class HoldY : public Behaviour {
public:
    float speed = 1.0f;

    static void describe(TypeBuilder<HoldY>& t) { t.field("speed", &HoldY::speed); }

protected:
    void start() override;
    void update() override;
};
