#pragma once

#include <string>
#include <vector>

#include "app/Session.h"
#include "app/SessionTarget.h"
#include "engine/core/Logger.h"

class World;

// One "expect" entry: checked once, at its time or at the end of the run, into one result line,
// "ok     <what> (seen <value>, checked at <t>)" or "FAILED <what> (...)".
class Expectation {
public:
    // Throws LoadError naming the entry (where) when the type, field or static is not registered.
    Expectation(const Session::Expect& expect, const TypeRegistry& registry, const std::string& file,
                const std::string& where);

    bool checked() const { return checked_; }
    // Due at this time (timed expectations only; the others wait for the end).
    bool due(double now) const { return expect_.t && !checked_ && *expect_.t <= now + 1e-9; }
    // Checks against the world and the log lines so far; true when it holds.
    bool check(World& world, const std::vector<LogLine>& lines, double now);
    const std::string& result() const { return result_; }

private:
    const Session::Expect& expect_;
    const TypeRegistry& registry_;
    SessionTarget target_;
    bool checked_ = false;
    std::string result_;
};
