#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace tw {

class Engine;

// What a suspended timed sequence waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::NextFrame;
    // GameTime / RealTime: the moment (in that clock's seconds) from which it may go on.
    double until = 0.0;
    // NextFrame: the frame it suspended in; it goes on in any later frame.
    std::uint64_t frame = 0;
    std::function<bool()> condition;
};

// A timed sequence written as a C++20 coroutine:
//   tw::Routine Blinker::blink() { for (;;) { show(); co_await tw::waitSeconds(0.3f); ... } }
//   startRoutine(blink());
// Nothing runs until a component starts it; from then on the engine owns the coroutine frame and
// destroys it when the sequence ends, is stopped, or its component's object is deactivated.
class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the caller (the engine's routine runner).
    CoroutineHandle release() {
        CoroutineHandle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

// Identifies a started sequence for stopRoutine; 0 is "none".
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// co_await tw::waitSeconds(2): at least that much game time (stands still at time scale 0).
// co_await tw::waitRealSeconds(2): real time, whatever the time scale.
struct WaitSeconds {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) {
    return {seconds, false};
}
inline WaitSeconds waitRealSeconds(double seconds) {
    return {seconds, true};
}

// co_await tw::nextFrame(): goes on in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() {
    return {};
}

// co_await tw::waitUntil(pred): goes on in the first frame (this one, if already true) where
// the predicate holds; checked once a frame after the frame update.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::CoroutineHandle handle);
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

} // namespace tw
