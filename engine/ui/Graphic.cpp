/*
 * Passes the four channels to UiColor in r, g, b, a order.
 */
#include "engine/ui/Graphic.h"

namespace tw::ui {

UiColor toUiColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace tw::ui
