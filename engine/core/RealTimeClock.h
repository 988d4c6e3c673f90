/*
 * Returns the seconds between successive nextFrame calls, taken from a clock that never runs
 * backwards.
 */
#pragma once

#include <chrono>

#include "engine/core/Clock.h"

// Frame durations measured on the steady wall clock.
class RealTimeClock : public Clock {
public:
    double nextFrame() override {
        auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            last_ = now;
            // The first call has no earlier reading, so it reports a nominal sixtieth of a second.
            return 1.0 / 60.0;
        }
        double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return d;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};
