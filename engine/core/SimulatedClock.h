#pragma once

#include "engine/core/Clock.h"

// A fixed frame rate, independent of the wall clock: runs are deterministic.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(double framesPerSecond = 72.0) : step_(1.0 / framesPerSecond) {}
    double nextFrame() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};
