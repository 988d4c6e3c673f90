#pragma once

#include <cstdint>
#include <string>

// The last line of a session run, its verdict:
// "summary ok: 48 expectations, 48 passed, 0 failed; 300.000 s simulated in 0.41 s wall time, 21600 frames,
// 5 snapshots written". The verdict is FAILED when an expectation failed or another step of the run did
// (a set, call, gaze or snapshot), which the line then counts too.
struct RunSummary {
    int expectations = 0;
    int failedExpectations = 0;
    int otherFailures = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    int snapshots = 0;

    bool ok() const { return failedExpectations == 0 && otherFailures == 0; }
    std::string line() const;
};
