#pragma once
// Timed routines are C++20 coroutines owned by a behaviour:
//
//   Routine Cooldown() {
//       button->set_interactable(false);
//       co_await wait_seconds(15);   // scaled seconds: halts while the time scale is 0
//       button->set_interactable(true);
//   }
//   start_routine("Cooldown", Cooldown());
//
// A routine runs at once up to its first wait. Waits resume after the per-frame calls of
// the first frame on which they are due. A routine dies with its owner, when its owner's
// object is deactivated, or when stopped by name.
#include <coroutine>
#include <exception>
#include <utility>

namespace triform {

enum class WaitKind { None, Frame, ScaledSeconds, UnscaledSeconds, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    bool (*predicate)(void*) = nullptr;  // for Until: polled once per frame
    void* predicate_context = nullptr;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;
        double wait_started = 0.0;  // clock value when the wait began
        long wait_frame = 0;        // frame in which the wait began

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
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// An awaitable that records what the routine waits for; the scheduler reads it back.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = request; }
    void await_resume() const noexcept {}
};

// Waits t seconds of scaled time (frozen while the time scale is 0).
inline WaitAwaiter wait_seconds(double t) {
    return {{WaitKind::ScaledSeconds, t}};
}
// Waits t seconds of unscaled time (runs on while the game is paused).
inline WaitAwaiter wait_unscaled_seconds(double t) {
    return {{WaitKind::UnscaledSeconds, t}};
}
// Waits for the next frame.
inline WaitAwaiter wait_frame() {
    return {{WaitKind::Frame}};
}

// Waits until `condition()` holds, checked once per frame. The callable must outlive the wait
// (a lambda stored in a local of the routine does).
template <typename F>
WaitAwaiter wait_until(F& condition) {
    return {{WaitKind::Until, 0.0, [](void* c) { return (*static_cast<F*>(c))(); }, &condition}};
}

}  // namespace triform
