/*
 * Frees coroutine frames still owned by a Routine and records in the promise what a suspended
 * sequence waits for. The await_suspend methods read the clock through promise().engine, so that
 * pointer must be set before the coroutine first runs. The runner later compares the recorded wait
 * with the clock.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace tw {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

void WaitSeconds::await_suspend(Routine::CoroutineHandle handle) const {
    RoutineWait& wait = handle.promise().wait;
    const Time& time = handle.promise().engine->time();
    wait.kind = real ? RoutineWait::Kind::RealTime : RoutineWait::Kind::GameTime;
    wait.until = (real ? time.unscaledTime() : time.time()) + seconds;
    // Recorded for timed waits too, so that even a wait of 0 seconds lasts until a later frame.
    wait.frame = time.frameCount();
    wait.condition = nullptr;
}

void NextFrame::await_suspend(Routine::CoroutineHandle handle) const {
    RoutineWait& wait = handle.promise().wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    wait.frame = handle.promise().engine->time().frameCount();
    wait.condition = nullptr;
}

void WaitUntil::await_suspend(Routine::CoroutineHandle handle) {
    RoutineWait& wait = handle.promise().wait;
    wait.kind = RoutineWait::Kind::Until;
    wait.frame = handle.promise().engine->time().frameCount();
    wait.condition = std::move(condition);
}

} // namespace tw
