#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class Component;
class SequenceRunner;
struct SequenceState;

// A timed sequence: a coroutine that waits with co_await nextFrame(), co_await seconds(s), or
// co_await on the handle of another sequence it started (until that one has finished).
class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

enum class SequenceWait : std::uint8_t { None, Frame, Time, Other };

// The runner's record of one started sequence.
struct SequenceState : std::enable_shared_from_this<SequenceState> {
    Sequence::Handle handle;
    Component* owner = nullptr;
    SequenceRunner* runner = nullptr;
    SequenceWait wait = SequenceWait::None;
    std::int64_t resumeFrame = 0;
    double resumeTime = 0.0;
    std::shared_ptr<SequenceState> waitingOn;
    std::vector<std::weak_ptr<SequenceState>> waiters;
    bool running = false;  // inside a step right now
    bool finished = false;
    bool stopped = false;
};

// Names a started sequence; stop() ends it for good. Awaiting a handle waits until that sequence ends.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}

    void stop();
    bool running() const;
    explicit operator bool() const { return running(); }

    bool await_ready() const { return !running(); }
    bool await_suspend(Sequence::Handle waiter);
    void await_resume() const {}

private:
    std::weak_ptr<SequenceState> state_;
};

struct NextFrameAwaiter {
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle waiter);
    void await_resume() const {}
};

struct SecondsAwaiter {
    double duration;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle waiter);
    void await_resume() const {}
};

inline NextFrameAwaiter nextFrame() {
    return {};
}
inline SecondsAwaiter seconds(double s) {
    return {s};
}
