#pragma once
/// Resumable routines: C++20 coroutines that wait one frame or some seconds of scaled game time.
///
///     Routine ShowBannerWhenInitialized() {
///         while (!host().ads().isInitialized()) co_await WaitSeconds{0.5f};
///         ...
///     }
#include "host/coroutine.hpp"

#include <exception>
#include <utility>

namespace tarmac {

class Routine {
public:
    enum class Wait { None, Frame, Seconds };

    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    promise_type& promise() const { return handle_.promise(); }
    void resume() { handle_.resume(); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await NextFrame{}` resumes at the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

/// `co_await WaitSeconds{0.5f}` resumes once that much scaled game time has passed; it never passes while the
/// time scale is 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace tarmac
