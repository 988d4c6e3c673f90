#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// A marker that sphere scenes may carry: no fields, and nothing done at start or per frame.
class EnergySphereVizualizer : public Behaviour {
public:
    static void describe(TypeBuilder<EnergySphereVizualizer>&) {}
};
