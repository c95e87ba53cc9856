#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace tw::ui {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution);
}

// A canvas brings the UI system into its engine, so pointer events reach its buttons even in a
// run that never draws.
void Canvas::awake() {
    engine().part<UiSystem>();
}

} // namespace tw::ui
