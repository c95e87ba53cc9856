#include "world/TimedCall.h"

#include "engine/core/Engine.h"

namespace tw {

void TimedCall::describe(TypeBuilder<TimedCall>& t) {
    t.field("delay", &TimedCall::delay).field("calls", &TimedCall::calls);
}

void TimedCall::onEnable() {
    startRoutine(wait());
}

Routine TimedCall::wait() {
    co_await waitSeconds(delay);
    // A call may switch this object off and end the sequence: work on a copy.
    const std::vector<MethodCall> bound = calls;
    for (const MethodCall& call : bound) {
        call.call(log());
    }
}

} // namespace tw
