#pragma once

#include "engine/ui/UiRect.h"

namespace tw::ui {

// A point in the UI's own units: x right, y down, both 0..1 across a parent for anchors.
struct UiVec2 {
    float x = 0, y = 0;
    bool operator==(const UiVec2&) const = default;
};

// How a UI element's rectangle follows its parent's. Anchors pick a point or a region of the
// parent (0,0 its top left, 1,1 its bottom right); `sizeDelta` is the size added to the anchored
// region (the whole size when both anchors coincide); `anchoredPosition` moves the element's
// pivot from the pivot's place within the anchored region.
struct RectLayout {
    UiVec2 anchorMin{0.5f, 0.5f};
    UiVec2 anchorMax{0.5f, 0.5f};
    UiVec2 pivot{0.5f, 0.5f};
    UiVec2 sizeDelta{100.0f, 100.0f};
    UiVec2 anchoredPosition{0.0f, 0.0f};
};

UiRect resolveRect(const RectLayout& layout, const UiRect& parent);

// A window's UI scale: the reference resolution scaled to fit inside it, so nothing designed
// for the reference is cut off on another shape of window; the canvas grows along the longer
// side instead.
struct CanvasScale {
    float scale = 1.0f;
    UiRect canvas; // the root rectangle in reference units
};

CanvasScale fitCanvas(float windowWidth, float windowHeight, float referenceWidth = 1280.0f,
                      float referenceHeight = 720.0f);

} // namespace tw::ui
