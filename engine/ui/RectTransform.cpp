/*
 * Names the five layout fields for scene data and copies them into the plain RectLayout that
 * resolveRect takes.
 */
#include "engine/ui/RectTransform.h"

namespace tw::ui {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

// The braces fill RectLayout by position, so their order must follow its members.
RectLayout RectTransform::layout() const {
    return {{anchorMin.x, anchorMin.y},
            {anchorMax.x, anchorMax.y},
            {pivot.x, pivot.y},
            {sizeDelta.x, sizeDelta.y},
            {anchoredPosition.x, anchoredPosition.y}};
}

} // namespace tw::ui
