#include "engine/ui/Button.h"

#include "engine/core/Log.h"

namespace tw::ui {

void Button::describe(TypeBuilder<Button>& t) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
}

void Button::clicked() {
    // A copy, as a bound call may change the bindings (a panel rewiring its buttons).
    const std::vector<MethodCall> calls = onClick;
    for (const MethodCall& call : calls) {
        call.call(log());
    }
    listeners_.emit();
}

} // namespace tw::ui
