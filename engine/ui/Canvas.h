#pragma once

#include "engine/core/Component.h"

namespace tw::ui {

// The root of a screen-space UI: its object's subtree is laid out over the whole window, scaled
// from the reference resolution to fit. Canvases draw in ascending `sortingOrder`, equal orders
// in scene order; a canvas below another canvas is only part of the outer one.
class Canvas : public Component {
    TW_COMPONENT(Canvas)
public:
    static void describe(TypeBuilder<Canvas>& t);

    int sortingOrder = 0;
    Vec2 referenceResolution{1280.0f, 720.0f};

protected:
    void awake() override;
};

} // namespace tw::ui
