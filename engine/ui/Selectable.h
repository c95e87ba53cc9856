#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace tw::ui {

// What pointer events can use: a button or a toggle. Its look (the target graphic, by default
// the graphic on its own object) is tinted by its state: normal, pressed while a finger holds
// it, or disabled while not interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    bool isInteractable() const { return interactable; }
    void setInteractable(bool value) { interactable = value; }
    // Held by a finger (or the mouse) that went down on it and is over it now: the pressed look.
    bool isPressed() const { return pressed_; }
    // Held by a finger that went down on it, wherever that finger is now: on-screen driving
    // controls hold while any such finger stays down.
    bool isHeld() const { return held_; }

    // What a completed click does (a press and a release on it); only called by the event
    // system, or by press(), while active and interactable.
    virtual void clicked() = 0;
    // Clicks it as if tapped (scripts and tests); false, doing nothing, while inactive or not
    // interactable.
    bool press();

    // Sets the target graphic's tint for the current state; the UI system calls it before drawing.
    void applyTint();

protected:
    template <class T> static void describeSelectable(TypeBuilder<T>& t) {
        t.field("interactable", &T::interactable)
            .field("targetGraphic", &T::targetGraphic)
            .field("normalColor", &T::normalColor)
            .field("pressedColor", &T::pressedColor)
            .field("disabledColor", &T::disabledColor);
    }
    void awake() override;

private:
    friend class UiSystem;
    bool pressed_ = false;
    bool held_ = false;
};

} // namespace tw::ui
