/*
 * Finds a graphic to tint on waking, clicks on request, and turns the current state into a tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

namespace tw::ui {

void Selectable::awake() {
    if (!targetGraphic) {
        targetGraphic = object().getComponent<Graphic>();
    }
}

bool Selectable::press() {
    if (!isActiveAndEnabled() || !interactable) {
        return false;
    }
    clicked();
    return true;
}

void Selectable::applyTint() {
    if (Graphic* graphic = targetGraphic.get()) {
        // Disabled wins over pressed, even while a finger holds it.
        graphic->setTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
    }
}

} // namespace tw::ui
