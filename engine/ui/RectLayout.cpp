/*
 * Does the layout arithmetic: placing a child rectangle in its parent, and scaling a canvas to the
 * window.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>

namespace tw::ui {

UiRect resolveRect(const RectLayout& l, const UiRect& parent) {
    const float minX = parent.x + parent.width * l.anchorMin.x;
    const float minY = parent.y + parent.height * l.anchorMin.y;
    const float maxX = parent.x + parent.width * l.anchorMax.x;
    const float maxY = parent.y + parent.height * l.anchorMax.y;
    // The delta is added to the span between the anchors: equal anchors make it the size itself,
    // while anchors 0 and 1 with -20 give the parent's width less 20.
    const float width = maxX - minX + l.sizeDelta.x;
    const float height = maxY - minY + l.sizeDelta.y;
    const float pivotX = minX + (maxX - minX) * l.pivot.x + l.anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * l.pivot.y + l.anchoredPosition.y;
    return {pivotX - width * l.pivot.x, pivotY - height * l.pivot.y, width, height};
}

CanvasScale fitCanvas(float windowWidth, float windowHeight, float referenceWidth,
                      float referenceHeight) {
    CanvasScale fit;
    if (windowWidth <= 0 || windowHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) {
        fit.canvas = {0, 0, referenceWidth, referenceHeight};
        return fit;
    }
    // The smaller ratio keeps the whole reference area visible: a 1600x720 window with a 1280x720
    // reference gives min(1.25, 1) = 1 and a canvas of 1600x720.
    fit.scale = std::min(windowWidth / referenceWidth, windowHeight / referenceHeight);
    fit.canvas = {0, 0, windowWidth / fit.scale, windowHeight / fit.scale};
    return fit;
}

} // namespace tw::ui
