#pragma once
// Frame-wait routines as C++20 coroutines. A routine is a member function returning
// Routine that waits with `co_await nextFrame()` or `co_await waitSeconds(s)`:
//
//     Routine nxtlvl::count() {
//         co_await nextFrame();   // resumes on the next frame, after timed calls
//         ...
//     }
//
// Start it with Component::startRoutine(count()); it runs at once up to its first wait.

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace fg {

enum class WaitKind { None, Frame, Seconds };

struct RoutineId {
    uint64_t value = 0;
    constexpr bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits one frame (a wait of zero seconds).
inline FrameWait nextFrame() {
    return {};
}
/// Waits `s` seconds of game time (slowed by the time scale).
inline SecondsWait waitSeconds(double s) {
    return {s};
}

}  // namespace fg
