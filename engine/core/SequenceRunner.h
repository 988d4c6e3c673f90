#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

class Logger;
class Time;

// Keeps the started sequences of one scene and resumes them once per frame, after update.
class SequenceRunner {
public:
    SequenceRunner(const Time& time, Logger& log) : time_(time), log_(log) {}
    ~SequenceRunner();

    // Registers the sequence and runs its first step at once.
    SequenceHandle start(Sequence sequence, Component* owner);
    // Resumes every sequence whose wait is over, in the order they were started.
    void resume();
    void stop(SequenceState& state);
    void stopOwnedBy(const Component* owner);
    void stopAll();
    std::size_t count() const;

    const Time& time() const { return time_; }

private:
    void step(const std::shared_ptr<SequenceState>& state);
    bool ready(const SequenceState& state) const;
    void finish(SequenceState& state);
    void wakeWaiters(SequenceState& state);
    void compact();

    const Time& time_;
    Logger& log_;
    std::vector<std::shared_ptr<SequenceState>> active_;
    int depth_ = 0;
    bool dirty_ = false;
};
