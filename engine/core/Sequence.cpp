/*
 * Hands ownership of a coroutine frame from one Sequence to another and records what a suspended
 * coroutine waits for. The awaiters only fill in the waiter's SequenceState; SequenceRunner reads
 * it to decide when to resume. They reach it through promise().state, which must therefore be set
 * before the first step.
 */
#include "engine/core/Sequence.h"

#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void SequenceHandle::stop() {
    if (auto s = state_.lock()) s->runner->stop(*s);
}

bool SequenceHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

bool SequenceHandle::await_suspend(Sequence::Handle waiter) {
    auto target = state_.lock();
    // Returning false resumes the waiter at once, since a target that has ended would never wake
    // it.
    if (!target || target->finished || target->stopped) return false;
    SequenceState* self = waiter.promise().state;
    self->wait = SequenceWait::Other;
    self->waitingOn = target;
    target->waiters.push_back(self->weak_from_this());
    return true;
}

void NextFrameAwaiter::await_suspend(Sequence::Handle waiter) {
    SequenceState* self = waiter.promise().state;
    self->wait = SequenceWait::Frame;
    self->resumeFrame = self->runner->time().frameCount() + 1;
}

void SecondsAwaiter::await_suspend(Sequence::Handle waiter) {
    SequenceState* self = waiter.promise().state;
    const Time& time = self->runner->time();
    self->wait = SequenceWait::Time;
    // Even a zero duration waits for the next frame.
    self->resumeFrame = time.frameCount() + 1;
    self->resumeTime = time.timeAsDouble() + duration;
}
