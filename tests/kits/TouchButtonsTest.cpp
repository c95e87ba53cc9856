/*
 * Checks the on-screen driving controls in layers: first the ramp that turns a held button into a
 * value from 0 to 1, then the drag that turns a circling finger into a wheel angle, then the
 * component that publishes throttle, brake, steering and hand brake. The first two are called
 * directly with chosen time steps. The rest share a fixture that builds a canvas, lays it out and
 * sends touches through the scene, so frames have to be stepped between a touch and the value it
 * should produce. The last test adds a vehicle and reads the result from its motion.
 */
#include "kits/vehicle/TouchButtons.h"

#include "KitScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kits/vehicle/DrivingSettings.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

// The two rates are per second and apply to the held and the released case: over 0.1 s a held
// input gains 5 * 0.1 = 0.5 and a released one loses 2 * 0.1 = 0.2.
TEST(RampInput, RisesAndFallsAtItsRates) {
    EXPECT_FLOAT_EQ(rampInput(0.0f, true, 5.0f, 2.0f, 0.1f), 0.5f);
    // 0.9 + 0.5 would be 1.4, so this row pins the ceiling at 1. The last row pins the floor: 0.1
    // - 0.2 must give 0, not a negative input.
    EXPECT_FLOAT_EQ(rampInput(0.9f, true, 5.0f, 2.0f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(rampInput(1.0f, false, 5.0f, 2.0f, 0.1f), 0.8f);
    EXPECT_FLOAT_EQ(rampInput(0.1f, false, 5.0f, 2.0f, 0.1f), 0.0f);
}

// One finger path round the wheel. Angles are measured from the right of the centre, and positive
// ones run clockwise because screen y points down.
struct DragCase {
    const char* name;
    std::vector<float> pointerDegrees; // where the finger is, frame by frame, after grabbing at 0
    float angle;                       // of the wheel afterwards
};

class SteeringWheelDragTable : public ::testing::TestWithParam<DragCase> {};

// The wheel adds up the change in finger angle from frame to frame, so the expected value depends
// on the whole path and not just on where the finger ends.
TEST_P(SteeringWheelDragTable, FollowsTheFingerRoundTheCentre) {
    SteeringWheelDrag wheel;
    const Vec2 centre{100.0f, 100.0f};
    const auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return centre + Vec2(std::cos(r), std::sin(r)) * 50.0f;
    };
    // The first flag marks the frame of the press. It takes hold at 0 degrees without turning the
    // wheel; the later updates pass false and are measured from there.
    wheel.update(true, true, at(0.0f), centre, 270.0f, 540.0f, 0.02f);
    for (float d : GetParam().pointerDegrees) {
        wheel.update(false, true, at(d), centre, 270.0f, 540.0f, 0.02f);
    }
    // PastTheFarSide, traced: 90, then +80 to 170, then 170 to -170 counts as +20 and gives 190,
    // then +50 gives 240. StopsAtTheLock reaches 270 at the third position, and the further turns
    // leave it at the 270 limit.
    EXPECT_NEAR(wheel.angle(), GetParam().angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteeringWheelDragTable,
    ::testing::Values(DragCase{"Clockwise", {30, 60, 90}, 90.0f},
                      DragCase{"Anticlockwise", {-45, -90}, -90.0f},
                      // Across the far side of the circle: no jump of a whole turn.
                      DragCase{"PastTheFarSide", {90, 170, -170, -120}, 240.0f},
                      DragCase{"StopsAtTheLock", {90, 180, -90, 0, 90}, 270.0f},
                      DragCase{"BackAndForth", {60, 20, 40}, 40.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// The return is linear and independent of how far the wheel was turned: 500 degrees per second
// over 0.1 s takes off 50, so 90 becomes 40.
TEST(SteeringWheelDragRelease, SpringsBackAtItsReturnSpeed) {
    SteeringWheelDrag wheel;
    const Vec2 centre{0.0f};
    wheel.update(true, true, Vec2(10, 0), centre, 270.0f, 500.0f, 0.02f);
    wheel.update(false, true, Vec2(0, 10), centre, 270.0f, 500.0f, 0.02f);
    ASSERT_NEAR(wheel.angle(), 90.0f, 1e-3f);
    wheel.update(false, false, Vec2(0.0f), centre, 270.0f, 500.0f, 0.1f);
    EXPECT_NEAR(wheel.angle(), 40.0f, 1e-3f);
    EXPECT_FALSE(wheel.dragging());
    // Another 50 degrees would overshoot to -10. The wheel has to stop at exactly 0, or it would
    // swing about the centre, hence the exact comparison.
    wheel.update(false, false, Vec2(0.0f), centre, 270.0f, 500.0f, 0.1f);
    EXPECT_EQ(wheel.angle(), 0.0f);
}

// A canvas with pedals, steering buttons and a steering wheel, wired to the component by hand. The
// scene owns the objects; the pointers here are for the tests to aim at and read from.
class TouchControls : public test::KitScene {
protected:
    TouchControls() {
        SceneObject& canvas = h.create("DrivingControls");
        canvas.addComponent<ui::Canvas>();
        gas = &button("Gas", canvas, Vec2(500, -250));
        brake = &button("Brake", canvas, Vec2(350, -250));
        handbrake = &button("Handbrake", canvas, Vec2(500, -100));
        SceneObject& steering = h.create("SteeringButtons", &canvas);
        left = &button("Left", steering, Vec2(-500, -250));
        right = &button("Right", steering, Vec2(-350, -250));
        SceneObject& wheel = h.create("SteeringWheel", &canvas);
        auto& wheelRect = wheel.addComponent<ui::RectTransform>();
        wheelRect.sizeDelta = Vec2(200, 200);
        wheelRect.anchoredPosition = Vec2(-420, -180);
        wheel.addComponent<ui::Image>();
        indicator = &h.create("ReverseBrake");
        // Starts hidden, so an indicator seen active later was switched on by the component.
        indicator->setActive(false);

        controls = &canvas.addComponent<TouchButtons>();
        controls->gasButton = gas;
        controls->brakeButton = brake;
        controls->handbrakeButton = handbrake;
        controls->leftButton = left;
        controls->rightButton = right;
        controls->steeringButtons = &steering;
        controls->steeringWheel = &wheelRect;
        controls->brakeIndicator = indicator;
        // Gives the rectangles their screen positions at 1280 x 720. It has to follow the placing
        // of the buttons and come before a test touches one, since centre() reads the result of
        // the layout.
        ui::buildUiFrame(h.engine(), 1280, 720);
    }
    ui::Button& button(const std::string& name, SceneObject& parent, Vec2 at) {
        SceneObject& o = h.create(name, &parent);
        auto& rect = o.addComponent<ui::RectTransform>();
        rect.sizeDelta = Vec2(120, 120);
        rect.anchoredPosition = at;
        o.addComponent<ui::Image>();
        return o.addComponent<ui::Button>();
    }
    // Takes the middle of the rectangle as last laid out. After something is moved or switched on,
    // the layout has to be rebuilt before this gives a useful touch position.
    static Vec2 centre(const ui::Selectable& s) {
        const ui::UiRect& r = s.object().getComponent<ui::RectTransform>()->screenRect();
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }
    void hold(int finger, const ui::Selectable& s) { h.touch(finger, centre(s)); }

    ui::Button* gas = nullptr;
    ui::Button* brake = nullptr;
    ui::Button* handbrake = nullptr;
    ui::Button* left = nullptr;
    ui::Button* right = nullptr;
    SceneObject* indicator = nullptr;
    TouchButtons* controls = nullptr;
};

// A frame is 0.02 s, so at 5 per second an input moves 0.1 per frame and needs ten frames from 0
// to 1. Left steers towards -1.
TEST_F(TouchControls, HeldButtonsRampTheirInputsUpAndDown) {
    hold(0, *gas);
    hold(1, *left); // two fingers at once
    h.step(10);     // 0.2 s at the default 5 per second
    EXPECT_NEAR(controls->gasInput, 1.0f, 1e-4f);
    EXPECT_NEAR(controls->steerInput, -1.0f, 1e-4f);
    EXPECT_EQ(controls->brakeInput, 0.0f);
    h.lift(0);
    h.step(5);
    // Five frames take off about 0.5. The tolerance of 0.11 leaves room for the release being
    // noticed one frame earlier or later. Steering must stay full, as the second finger is still
    // down.
    EXPECT_NEAR(controls->gasInput, 0.5f, 0.11f);
    EXPECT_NEAR(controls->steerInput, -1.0f, 1e-4f);
    h.lift(1);
    h.step(20);
    EXPECT_EQ(controls->gasInput, 0.0f);
    EXPECT_EQ(controls->steerInput, 0.0f);
}

TEST_F(TouchControls, TheIndicatorShowsWhileTheBrakeInputIsAboveZero) {
    struct Frame {
        bool brakeHeld;
        int frames;
        bool shown;
    };
    // The rows run in sequence and carry the brake input over. After 20 held frames it is full,
    // five released frames leave some of it and the indicator stays on, and ten more bring it to
    // zero.
    const Frame frames[] = {{false, 3, false}, {true, 1, true},    {true, 20, true},
                            {false, 5, true},  {false, 10, false}, {true, 1, true}};
    for (const Frame& f : frames) {
        if (f.brakeHeld) {
            hold(3, *brake);
        } else {
            h.lift(3);
        }
        h.step(f.frames);
        EXPECT_EQ(indicator->activeSelf(), f.shown) << "brake input " << controls->brakeInput;
        EXPECT_EQ(indicator->activeSelf(), controls->brakeInput > 0.0f);
    }
}

// The finger stays on the pedal while the controls are disabled, so a zero here comes from the
// disabling and not from a release.
TEST_F(TouchControls, DisabledControlsReportNothingUntilEnabledAgain) {
    hold(0, *gas);
    h.step(10);
    controls->DisableControls();
    h.step(5);
    EXPECT_EQ(controls->gasInput, 0.0f);
    EXPECT_FALSE(gas->isInteractable());
    EXPECT_FALSE(controls->controlsEnabled());
    controls->EnableControls();
    // The finger is lifted for a frame and pressed again, so the test does not depend on whether a
    // touch held through the disabled spell would count afterwards.
    h.lift(0);
    h.step();
    hold(0, *gas);
    h.step(10);
    EXPECT_GT(controls->gasInput, 0.9f);
}

TEST_F(TouchControls, SwitchedOffTheComponentDropsItsInputs) {
    hold(0, *brake);
    h.step(10);
    ASSERT_TRUE(indicator->activeSelf());
    controls->setEnabled(false);
    // No frame is stepped after the switch-off: the input and the indicator have to be cleared
    // within the call, as a disabled component cannot be relied on to do it in a later update.
    EXPECT_EQ(controls->brakeInput, 0.0f);
    EXPECT_FALSE(indicator->activeSelf());
}

// The end-of-run flag overrides the button's ramp and outlasts both disabling the controls and
// switching the component off, so a finished vehicle stays held.
TEST_F(TouchControls, AfterTheRunTheHandBrakeReadsFull) {
    EXPECT_EQ(controls->reportedHandbrake(), 0.0f);
    hold(0, *handbrake);
    h.step(2);
    EXPECT_LT(controls->reportedHandbrake(), 1.0f);
    h.lift(0);
    // Lets the button's own input run down first, so the full reading below can be put down to the
    // flag.
    h.step(20);
    controls->gameOverHandBrake = true;
    h.step();
    EXPECT_EQ(controls->reportedHandbrake(), 1.0f);
    controls->DisableControls();
    controls->setEnabled(false);
    EXPECT_EQ(controls->reportedHandbrake(), 1.0f);
}

// The three steering modes are tried in turn. Each change of setting needs a frame before the
// matching objects are shown or hidden.
TEST_F(TouchControls, TiltAndTheWheelReplaceTheSteeringButtons) {
    DrivingSettings& settings = h->part<DrivingSettings>();
    SceneObject& buttons = *controls->steeringButtons;
    SceneObject& wheel = controls->steeringWheel->object();
    h.step();
    EXPECT_TRUE(buttons.activeSelf());
    EXPECT_FALSE(wheel.activeSelf());

    settings.useAccelerometerForSteering = true;
    h->input().setAcceleration(Vec3(0.25f, -0.97f, 0.0f));
    h.step();
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_FALSE(wheel.activeSelf());
    // Tilt is read straight from the sideways acceleration, without a ramp: one frame is enough to
    // reach 0.25 times the sensitivity.
    EXPECT_NEAR(controls->steerInput, 0.25f * controls->tiltSensitivity, 1e-4f);

    settings.useAccelerometerForSteering = false;
    settings.useSteeringWheelForSteering = true;
    h.step();
    EXPECT_FALSE(buttons.activeSelf());
    ASSERT_TRUE(wheel.activeSelf());
    // The wheel was inactive during the earlier layout, so its rectangle is brought up to date
    // before its centre is used.
    ui::buildUiFrame(h.engine(), 1280, 720);
    const ui::UiRect& r = controls->steeringWheel->screenRect();
    const Vec2 c{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    // A quarter turn clockwise on the screen, from the right of the centre to below it.
    h.touch(2, c + Vec2(60, 0));
    // This frame registers the grab. The next two touches then turn it by 45 degrees apiece, (42,
    // 42) being halfway round at nearly the same radius.
    h.step();
    h.touch(2, c + Vec2(42, 42));
    h.step();
    h.touch(2, c + Vec2(0, 60));
    h.step();
    EXPECT_NEAR(controls->steerInput, 90.0f / controls->steeringWheelMaxAngle, 1e-3f);
    h.lift(2);
    h.runFor(1.0);
    EXPECT_EQ(controls->steerInput, 0.0f);
}

// The test never hands the controls to the vehicle; it checks that touches alone reach it. The
// hand brake button is left untouched, so the final value of 1 comes from the end-of-run flag.
TEST_F(TouchControls, TheVehicleDrivesFromTheButtons) {
    ground();
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    car.canControl = true;
    hold(0, *gas);
    hold(1, *right);
    h.runFor(3.0);
    EXPECT_GT(car.speed, 15.0f);
    EXPECT_GT(car.transform().position().x, 1.0f);
    controls->gameOverHandBrake = true;
    h.step();
    EXPECT_EQ(car.handbrakeInput, 1.0f);
}

} // namespace
} // namespace tw::kits
