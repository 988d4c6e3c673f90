#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Keeps its object upright each frame: pitch and roll are removed at once, the yaw stays.
class LookForward : public Behaviour {
public:
    static void describe(TypeBuilder<LookForward>&) {}

protected:
    void update() override;
};
