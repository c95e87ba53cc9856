/*
 * Keeps a switch's state, its mark and its observers in step: setIsOn ignores an unchanged value,
 * and otherwise updates state and mark before anyone is told.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"

namespace tw::ui {

void Toggle::describe(TypeBuilder<Toggle>& t) {
    describeSelectable(t);
    t.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("setIsOn", &Toggle::setIsOn);
}

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::showGraphic() {
    if (SceneObject* mark = graphic.get()) {
        mark->setActive(isOn_);
    }
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    setIsOnWithoutNotify(on);
    // A copy is walked, since a call may change onValueChanged and upset the loop.
    const std::vector<MethodCall> calls = onValueChanged;
    for (const MethodCall& call : calls) {
        call.call(log());
    }
    listeners_.emit(on);
}

} // namespace tw::ui
