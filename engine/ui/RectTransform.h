#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectLayout.h"

namespace tw::ui {

// The rectangle of a UI element in its parent's, in reference units with y down (see
// RectLayout). An element without one fills its parent.
class RectTransform : public Component {
    TW_COMPONENT(RectTransform)
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{0.0f, 0.0f};

    RectLayout layout() const;
    // The rectangle in window pixels from the last layout of its canvas (drawing or a pointer
    // event); empty before the first.
    const UiRect& screenRect() const { return screenRect_; }

private:
    friend class UiSystem;
    UiRect screenRect_;
};

} // namespace tw::ui
