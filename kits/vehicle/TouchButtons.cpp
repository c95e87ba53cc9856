/*
 * Turns presses, tilt and wheel drags into the driving inputs that the player's vehicle reads.
 * awake publishes the component through the driving settings, and update then picks one steering
 * mode per frame, swaps the matching widgets in and moves the inputs on. Buttons pass through
 * rampInput, while the wheel goes from wheelPointer, which tracks one finger, to
 * SteeringWheelDrag, which keeps the angle. Disabling the controls or the component zeroes the
 * inputs at once instead of letting them ramp down.
 */
#include "kits/vehicle/TouchButtons.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "kits/vehicle/DrivingSettings.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

namespace {

// Must equal the initial value of wheelFinger_ in the header, or the first touch could not grab
// the wheel.
constexpr int kNoFinger = -1;

float pointerAngle(Vec2 point, Vec2 centre) {
    return glm::degrees(std::atan2(point.y - centre.y, point.x - centre.x));
}

// An unassigned button reads as not pressed, so its input just stays at or falls to zero.
bool held(const Handle<ui::Selectable>& button) {
    return button && button->isPressed();
}

// Called every frame from update, so it touches the object only when the state really changes.
void setActive(const Handle<SceneObject>& object, bool active) {
    if (object && object->activeSelf() != active) {
        object->setActive(active);
    }
}

} // namespace

// With a sensitivity of 5 and a step of 0.02 s a held button gains 0.1 per frame and is full after
// 0.2 s. The limits stop it from overshooting 0 or 1.
float rampInput(float current, bool held, float sensitivity, float gravity, float dt) {
    return held ? std::min(1.0f, current + sensitivity * dt)
                : std::max(0.0f, current - gravity * dt);
}

void SteeringWheelDrag::update(bool grab, bool isHeld, Vec2 point, Vec2 centre, float maxAngle,
                               float returnSpeed, float dt) {
    // Only the pointer's angle is noted on the first frame, so the wheel does not jump to the
    // finger; turning starts with the next update.
    if (grab) {
        dragging_ = true;
        lastPointer_ = pointerAngle(point, centre);
        return;
    }
    if (dragging_ && isHeld) {
        // Both angles lie in -180..180, so adding 540 keeps the fmod operand positive. From 170 to
        // -170 gives -340 + 540 = 200, less 180 is a step of 20 degrees, not -340.
        const float now = pointerAngle(point, centre);
        // The shorter way round, so crossing the far side of the circle is no jump.
        float step = std::fmod(now - lastPointer_ + 540.0f, 360.0f) - 180.0f;
        lastPointer_ = now;
        // Steps add up, so the wheel can turn past 180 degrees. Movement beyond the stop is
        // dropped, and dragging back turns the wheel at once.
        angle_ = std::clamp(angle_ + step, -maxAngle, maxAngle);
        return;
    }
    // With dragging_ cleared, a held pointer turns the wheel again only after a new grab.
    dragging_ = false;
    angle_ = moveTowards(angle_, 0.0f, returnSpeed * dt);
}

void TouchButtons::describe(TypeBuilder<TouchButtons>& t) {
    t.field("gasButton", &TouchButtons::gasButton)
        .field("brakeButton", &TouchButtons::brakeButton)
        .field("leftButton", &TouchButtons::leftButton)
        .field("rightButton", &TouchButtons::rightButton)
        .field("handbrakeButton", &TouchButtons::handbrakeButton)
        .field("steeringButtons", &TouchButtons::steeringButtons)
        .field("steeringWheel", &TouchButtons::steeringWheel)
        .field("brakeIndicator", &TouchButtons::brakeIndicator)
        .field("sensitivity", &TouchButtons::sensitivity)
        .field("gravity", &TouchButtons::gravity)
        .field("tiltSensitivity", &TouchButtons::tiltSensitivity)
        .field("steeringWheelMaxAngle", &TouchButtons::steeringWheelMaxAngle)
        .field("steeringWheelReturnSpeed", &TouchButtons::steeringWheelReturnSpeed)
        .field("gameOverHandBrake", &TouchButtons::gameOverHandBrake)
        .method("DisableControls", &TouchButtons::DisableControls)
        .method("EnableControls", &TouchButtons::EnableControls);
}

void TouchButtons::DisableControls() {
    controlsEnabled_ = false;
    // update returns early while the controls are off, so values left here would stay frozen. The
    // left and right ramps go too, or steering would resume from the old press.
    gasInput = brakeInput = steerInput = handbrakeInput = 0.0f;
    leftInput_ = rightInput_ = 0.0f;
    setInteractable(false);
    setActive(brakeIndicator, false);
}

void TouchButtons::EnableControls() {
    controlsEnabled_ = true;
    setInteractable(true);
}

void TouchButtons::setInteractable(bool on) {
    for (const auto* button :
         {&gasButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton}) {
        if (*button) {
            (*button)->setInteractable(on);
        }
    }
}

void TouchButtons::awake() {
    // Held whether or not the component is enabled: a disabled one holds the keyboard off.
    engine().part<DrivingSettings>().touchButtons = this;
}

// Leaves controlsEnabled_ alone, so a hold set by DisableControls survives disabling and enabling
// the component.
void TouchButtons::onDisable() {
    gasInput = brakeInput = steerInput = handbrakeInput = 0.0f;
    leftInput_ = rightInput_ = 0.0f;
    setActive(brakeIndicator, false);
}

void TouchButtons::showSteeringInput(bool buttons, bool wheel) {
    setActive(steeringButtons, buttons);
    if (steeringWheel) {
        setActive(Handle<SceneObject>(steeringWheel->object()), wheel);
    }
}

// Needs steeringWheel to be set, which update ensures through wheelMode. A finger must begin
// inside the wheel's rectangle to take it, but is then followed by its id wherever it slides;
// other fingers are ignored meanwhile. When it ends, is cancelled or is missing from the touches,
// the wheel is free again.
bool TouchButtons::wheelPointer(Vec2& point, bool& grabbed) {
    // The window feeds the mouse's left button as finger 0, so this serves both.
    grabbed = false;
    const ui::UiRect& r = steeringWheel->screenRect();
    for (const Touch& t : input().touches()) {
        const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        if (wheelFinger_ == kNoFinger && t.phase == TouchPhase::Began &&
            r.contains(t.position.x, t.position.y)) {
            wheelFinger_ = t.fingerId;
            grabbed = true;
        }
        if (t.fingerId == wheelFinger_ && down) {
            point = t.position;
            return true;
        }
    }
    wheelFinger_ = kNoFinger;
    return false;
}

void TouchButtons::update() {
    const DrivingSettings& settings = engine().part<DrivingSettings>();
    const bool tilt = settings.useAccelerometerForSteering;
    // Tilt wins if both settings are on, and a missing wheel falls back to the buttons.
    const bool wheelMode = !tilt && settings.useSteeringWheelForSteering && steeringWheel;
    // Comes before the enabled check so that the widgets follow the settings even while the
    // controls are held off.
    showSteeringInput(!tilt && !wheelMode, wheelMode);

    if (!controlsEnabled_) {
        return;
    }
    const float dt = time().deltaTime();
    gasInput = rampInput(gasInput, held(gasButton), sensitivity, gravity, dt);
    brakeInput = rampInput(brakeInput, held(brakeButton), sensitivity, gravity, dt);
    handbrakeInput = rampInput(handbrakeInput, held(handbrakeButton), sensitivity, gravity, dt);

    if (tilt) {
        steerInput = std::clamp(input().acceleration().x * tiltSensitivity, -1.0f, 1.0f);
    } else if (wheelMode) {
        Vec2 point{0.0f};
        bool grabbed = false;
        const bool holding = wheelPointer(point, grabbed);
        const ui::UiRect& r = steeringWheel->screenRect();
        const Vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
        wheel_.update(grabbed, holding, point, centre, steeringWheelMaxAngle,
                      steeringWheelReturnSpeed, dt);
        // A wheel at 135 of 270 degrees steers 0.5. The floor of 1 avoids dividing by zero when
        // the maximum angle is 0.
        steerInput = wheel_.angle() / std::max(steeringWheelMaxAngle, 1.0f);
        // Screen angles run clockwise; the wheel's own rotation is about the view axis.
        steeringWheel->transform().setLocalRotation(
            glm::angleAxis(glm::radians(-wheel_.angle()), kForward));
    } else {
        leftInput_ = rampInput(leftInput_, held(leftButton), sensitivity, gravity, dt);
        rightInput_ = rampInput(rightInput_, held(rightButton), sensitivity, gravity, dt);
        // Each side ramps by itself, so holding both buttons settles at zero.
        steerInput = rightInput_ - leftInput_;
    }
    setActive(brakeIndicator, brakeInput > 0.0f);
}

} // namespace tw::kits
