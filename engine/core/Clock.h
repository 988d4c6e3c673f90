#pragma once

// Where frame durations come from.
class Clock {
public:
    virtual ~Clock() = default;
    // The duration of the frame about to run, in seconds.
    virtual double nextFrame() = 0;
};
