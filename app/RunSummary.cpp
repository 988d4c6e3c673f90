#include "app/RunSummary.h"

#include "engine/core/Format.h"

namespace {
std::string counted(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string RunSummary::line() const {
    std::string s = ok() ? "summary ok: " : "summary FAILED: ";
    s += counted(expectations, "expectation", "expectations") + ", " +
         std::to_string(expectations - failedExpectations) + " passed, " +
         std::to_string(failedExpectations) + " failed";
    if (otherFailures > 0) s += ", " + counted(otherFailures, "other step failed", "other steps failed");
    s += "; " + formatFixed(simulatedSeconds, 3) + " s simulated in " + formatFixed(wallSeconds, 2) +
         " s wall time, " + counted(frames, "frame", "frames") + ", " +
         counted(snapshots, "snapshot", "snapshots") + " written";
    return s;
}
