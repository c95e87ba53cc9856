#pragma once

#include "engine/core/MethodCall.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace tw::ui {

// An on/off switch. A click flips it; every change of state, by click or by setIsOn, shows or
// hides its `graphic` object (the check mark) and runs the calls bound in scene data
// (`onValueChanged`), then the listeners with the new state.
class Toggle : public Selectable {
    TW_COMPONENT(Toggle)
public:
    static void describe(TypeBuilder<Toggle>& t);

    Handle<SceneObject> graphic;
    std::vector<MethodCall> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Changes the state and the check mark without telling anyone (restoring saved settings).
    void setIsOnWithoutNotify(bool on);

    [[nodiscard]] Connection addListener(std::function<void(bool)> listener) {
        return listeners_.connect(std::move(listener));
    }

    void clicked() override { setIsOn(!isOn_); }

protected:
    void awake() override;

private:
    void showGraphic();

    bool isOn_ = true;
    Signal<bool> listeners_;
};

} // namespace tw::ui
