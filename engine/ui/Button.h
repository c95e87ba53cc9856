#pragma once

#include "engine/core/MethodCall.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace tw::ui {

// A UI button: a click runs the calls bound to it in scene data (`onClick`), in order, then the
// listeners code added.
class Button : public Selectable {
    TW_COMPONENT(Button)
public:
    static void describe(TypeBuilder<Button>& t);

    std::vector<MethodCall> onClick;

    // The listener stays connected while the returned connection lives; keep it in the
    // component that listens, so a destroyed listener is never called.
    [[nodiscard]] Connection addListener(std::function<void()> listener) {
        return listeners_.connect(std::move(listener));
    }

    void clicked() override;

private:
    Signal<> listeners_;
};

} // namespace tw::ui
