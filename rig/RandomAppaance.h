#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Gives its object a random yaw from 0 to 359 degrees once before its first frame, drawn from the run's
// shared random generator.
class RandomAppaance : public Behaviour {
public:
    static void describe(TypeBuilder<RandomAppaance>&) {}

protected:
    void start() override;
};
