/*
 * Drives coroutines from start to end: start() takes over the frame and runs it to its first wait,
 * resume() steps those whose frame or time has come, and finish() or stop() wakes the sequences
 * waiting on the one that ended. A wake steps the waiter directly, so steps can nest, and depth_
 * counts them. Ended entries stay in active_ until compact() runs outside any step.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {
// Absorbs the rounding of summed frame times, so a wait of exactly n frames ends on frame n.
constexpr double kTimeEpsilon = 1e-6;

void destroyFrame(SequenceState& s) {
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}
}  // namespace

SequenceRunner::~SequenceRunner() {
    for (auto& s : active_)
        destroyFrame(*s);
}

SequenceHandle SequenceRunner::start(Sequence sequence, Component* owner) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    auto state = std::make_shared<SequenceState>();
    state->handle = h;
    state->owner = owner;
    state->runner = this;
    // Awaiters read this during the step below, so it is set first.
    h.promise().state = state.get();
    active_.push_back(state);
    step(state);
    return SequenceHandle(state);
}

void SequenceRunner::step(const std::shared_ptr<SequenceState>& state) {
    SequenceState& s = *state;
    s.wait = SequenceWait::None;
    s.running = true;
    ++depth_;
    s.handle.resume();
    --depth_;
    s.running = false;
    // Tested before done(), because a coroutine that threw also counts as done.
    if (std::exception_ptr error = s.handle.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::string where = s.owner ? s.owner->gameObject().path() + " " + s.owner->typeName() : "sequence";
        log_.error(where + ": timed sequence threw: " + what);
        finish(s);
    } else if (s.handle.done()) {
        finish(s);
    } else if (s.stopped) {
        // stop() was called during this step and left the frame in place, as it could not be
        // destroyed while executing.
        destroyFrame(s);
    }
}

bool SequenceRunner::ready(const SequenceState& s) const {
    switch (s.wait) {
        case SequenceWait::Frame:
            return time_.frameCount() >= s.resumeFrame;
        case SequenceWait::Time:
            return time_.frameCount() >= s.resumeFrame && time_.timeAsDouble() + kTimeEpsilon >= s.resumeTime;
        // Not polled: wakeWaiters() steps these when their target ends.
        case SequenceWait::Other:
        case SequenceWait::None:
            return false;
    }
    return false;
}

void SequenceRunner::finish(SequenceState& s) {
    s.finished = true;
    destroyFrame(s);
    dirty_ = true;
    wakeWaiters(s);
}

void SequenceRunner::resume() {
    // Sequences started during this pass have already run their first step, so they are left for
    // the next pass.
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, as a step may start a sequence and reallocate active_.
        std::shared_ptr<SequenceState> s = active_[i];
        if (s->finished || s->stopped || s->running || !ready(*s)) continue;
        step(s);
    }
    compact();
}

void SequenceRunner::stop(SequenceState& s) {
    if (s.finished || s.stopped) return;
    s.stopped = true;
    dirty_ = true;
    s.waitingOn.reset();
    if (!s.running) destroyFrame(s);
    // Whoever waited on it goes on: a stopped sequence has ended.
    wakeWaiters(s);
}

void SequenceRunner::wakeWaiters(SequenceState& s) {
    // Taken out first, so that the loop does not depend on s.waiters while the woken sequences
    // run.
    auto waiters = std::move(s.waiters);
    for (auto& w : waiters) {
        auto waiter = w.lock();
        if (!waiter || waiter->stopped || waiter->finished || waiter->waitingOn.get() != &s) continue;
        waiter->waitingOn.reset();
        step(waiter);
    }
}

void SequenceRunner::stopOwnedBy(const Component* owner) {
    // Mark first, so that sequences of the same owner waiting on each other do not run again.
    std::vector<SequenceState*> owned;
    for (auto& s : active_)
        if (s->owner == owner && !s->finished && !s->stopped) {
            s->stopped = true;
            owned.push_back(s.get());
        }
    for (SequenceState* s : owned) {
        // stop() returns early on a stopped sequence, so the mark is lifted just before the call.
        s->stopped = false;
        stop(*s);
    }
}

void SequenceRunner::stopAll() {
    for (auto& s : active_) {
        s->stopped = true;
        // Dropped without waking anyone, unlike in stop().
        s->waiters.clear();
        if (!s->running) destroyFrame(*s);
    }
    dirty_ = true;
    compact();
}

std::size_t SequenceRunner::count() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(),
                                             [](const auto& s) { return !s->finished && !s->stopped; }));
}

void SequenceRunner::compact() {
    // Within a step the list is left alone, since resume() may be indexing it; dirty_ stays set
    // for a later call.
    if (!dirty_ || depth_ > 0) return;
    dirty_ = false;
    std::erase_if(active_, [](const auto& s) { return (s->finished || s->stopped) && !s->running; });
}
