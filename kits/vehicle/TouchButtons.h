#pragma once

#include "engine/core/Component.h"

namespace tw::ui {
class RectTransform;
class Selectable;
} // namespace tw::ui

namespace tw::kits {

// Turns one held button into a smooth 0..1 input: rising at `sensitivity` per second while
// held and falling at `gravity` per second once let go.
float rampInput(float current, bool held, float sensitivity, float gravity, float dt);

// The on-screen steering wheel: turned by dragging a finger (or the mouse) around its centre,
// up to `maxAngle` degrees either way, and springing back once let go.
class SteeringWheelDrag {
public:
    // `grab`: a pointer went down on the wheel at `point`; `held`: a pointer holds it at
    // `point`; neither: let go. Angles grow clockwise on the screen (y points down).
    void update(bool grab, bool held, Vec2 point, Vec2 centre, float maxAngle, float returnSpeed,
                float dt);
    float angle() const { return angle_; }
    bool dragging() const { return dragging_; }

private:
    float angle_ = 0.0f;
    float lastPointer_ = 0.0f;
    bool dragging_ = false;
};

// The on-screen driving controls: gas, brake, hand brake, and steering by left and right
// buttons, by tilting the device or by the steering wheel, as the global driving settings
// choose. Usable by touch and by the mouse (which the window feeds as finger 0). "Disable controls"
// holds every input at zero until "enable controls"; once the run is over (gameOverHandBrake) the
// hand brake reads full whatever its button does. The brake and reverse indicator shows while the
// brake input is above zero. The player's vehicle finds them through the DrivingSettings.
class TouchButtons : public Component {
    TW_COMPONENT(TouchButtons)
public:
    static void describe(TypeBuilder<TouchButtons>& t);

    Handle<ui::Selectable> gasButton;
    Handle<ui::Selectable> brakeButton;
    Handle<ui::Selectable> leftButton;
    Handle<ui::Selectable> rightButton;
    Handle<ui::Selectable> handbrakeButton;
    Handle<SceneObject> steeringButtons; // holds the left and right buttons
    Handle<ui::RectTransform> steeringWheel;
    Handle<SceneObject> brakeIndicator;
    float sensitivity = 5.0f;
    float gravity = 5.0f;
    float tiltSensitivity = 2.0f;         // steering per g of sideways tilt
    float steeringWheelMaxAngle = 270.0f; // degrees either way
    float steeringWheelReturnSpeed = 540.0f;
    bool gameOverHandBrake = false;

    // The inputs as the vehicle reads them.
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    // Full once the run is over, else the hand-brake button's input.
    float reportedHandbrake() const { return gameOverHandBrake ? 1.0f : handbrakeInput; }

    void DisableControls();
    void EnableControls();
    bool controlsEnabled() const { return controlsEnabled_; }

protected:
    void awake() override;
    void onDisable() override;
    void update() override;

private:
    void showSteeringInput(bool buttons, bool wheel);
    void setInteractable(bool on);
    bool wheelPointer(Vec2& point, bool& grabbed);

    bool controlsEnabled_ = true;
    float leftInput_ = 0.0f;
    float rightInput_ = 0.0f;
    SteeringWheelDrag wheel_;
    int wheelFinger_ = -1; // the finger turning the wheel, -1 for none
};

} // namespace tw::kits
