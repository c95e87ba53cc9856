#pragma once

#include "engine/core/ColourTarget.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace tw::ui {

class UiDrawListBuilder;
class UiSystem;

// Something a UI element draws in its rectangle. With `raycastTarget` it also catches pointer
// events: a press on it goes to the button or toggle it belongs to (itself or an ancestor), and
// to nothing beneath it, which is how a pop-up's backdrop keeps clicks off the menu below.
// An animator's colour and alpha tracks fade `color`, under the button's tint.
class Graphic : public Component, public ColourTarget {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = false;

    // Colour as drawn: `color` tinted by the button or toggle that uses this as its look.
    Color drawColor() const { return color * tint_; }
    void setTint(const Color& tint) { tint_ = tint; }

    Color animatedColour() const override { return color; }
    void setAnimatedColour(const Color& colour) override { color = colour; }

    // `rect` and `scale` are in window pixels and pixels per reference unit.
    virtual void draw(UiDrawListBuilder& out, const UiRect& rect, float scale, UiSystem& ui) = 0;

protected:
    template <class T> static void describeGraphic(TypeBuilder<T>& t) {
        t.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
    }

private:
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

// The draw list's 8-bit colour from the engine's 0..1 one.
UiColor toUiColor(const Color& c);

} // namespace tw::ui
