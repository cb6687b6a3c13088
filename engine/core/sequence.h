#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/handle.h"

namespace engine {

class SequenceRunner;

// A timed sequence: a coroutine started on a component that waits in scaled game time.
// `Sequence F() { ...; co_await Wait(0.5f); ... }` then `StartSequence(F())` on the component.
class Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        Handle id;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    CoroutineHandle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

// co_await Wait(s): resume once s seconds of scaled game time have passed (never in the same frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

// co_await Until(condition): go on at once if it holds, otherwise test it once a frame.
// Capture pointers or handles, not owning values: g++ 12 may destroy the temporaries of a
// co_await expression twice, so a captured shared_ptr could be released twice. The awaiter
// itself empties its function once used for the same reason.
struct WaitCondition {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::CoroutineHandle h);
    void await_resume() noexcept { condition = nullptr; }
};

inline WaitSeconds Wait(float seconds) { return {seconds}; }
inline WaitFrame NextFrame() { return {}; }
inline WaitCondition Until(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace engine
