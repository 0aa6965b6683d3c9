#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the world once per frame.
//
//   Routine SecurityScan() {
//       co_await WaitForSeconds{0.1f};      // scaled time
//       co_await WaitForRealSeconds{1.0f};  // unscaled, checked once per frame, >= 1 frame
//       co_await NextFrame{};
//       co_await EndOfFrame{};
//       Value v = co_await Countdown();     // runs a child routine, yields its last value
//       co_yield 3;                         // records a value, waits one frame
//   }
//
// A routine stops for good when its object is deactivated or destroyed, or when stopped by
// its handle.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/value.h"

namespace platform {

struct RoutineRecord;
class RoutineScheduler;

struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct WaitForSeconds {
    float seconds;
};
struct WaitForRealSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        int kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        Value await_resume();
    };

    struct promise_type {
        // Declared so the promise is not an aggregate: C++20 would otherwise build it from the
        // coroutine's own arguments.
        promise_type() = default;

        Value lastValue;
        Value childValue;
        RoutineRecord* record = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter yield_value(Value v) {
            lastValue = std::move(v);
            return WaitAwaiter{kWaitNextFrame, 0};
        }
        WaitAwaiter await_transform(WaitForSeconds w) { return {kWaitScaled, w.seconds}; }
        WaitAwaiter await_transform(WaitForRealSeconds w) { return {kWaitReal, w.seconds}; }
        WaitAwaiter await_transform(NextFrame) { return {kWaitNextFrame, 0}; }
        WaitAwaiter await_transform(EndOfFrame) { return {kWaitEndOfFrame, 0}; }
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{child.release()}; }
    };

    static constexpr int kWaitScaled = 1;
    static constexpr int kWaitReal = 2;
    static constexpr int kWaitNextFrame = 3;
    static constexpr int kWaitEndOfFrame = 4;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace platform
