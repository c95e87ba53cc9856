/*
 * Builds SDL events by hand, passes them to InputDevices::handle and reads the effect back through
 * tw::Input, so most cases need no device at all. Between groups of events the tests call
 * endFrame, which clears press edges, ended touches and wheel travel, while held keys and stick
 * levels live on. What belongs to one frame is therefore checked before that frame's endFrame. The
 * last test goes through SDL's own queue with a virtual controller, because opening a device needs
 * one that SDL knows about.
 */
#include "engine/input/InputDevices.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>

namespace {

using tw::Input;
using tw::TouchPhase;
using tw::Vec2;
using tw::input::InputDevices;

// A non-zero `repeat` marks the events SDL sends while a key is held, which handle must tell apart
// from a fresh press.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// `state` is a mask of the buttons held during the motion, unlike the single button index in
// mouseButton: SDL_BUTTON_LMASK makes a left drag, 0 a plain hover.
SDL_Event mouseMotion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

// GoogleTest builds a new fixture for each test, so held keys and open touches never leak from one
// case into the next.
class InputDevicesTest : public testing::Test {
protected:
    InputDevices devices_;
    Input input_;
};

struct KeyCase {
    SDL_Keycode key;
    const char* name;
};

class KeyNames : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyNames, AreSdlNamesInLowerCase) {
    EXPECT_EQ(tw::input::keyName(GetParam().key), GetParam().name);
}

// Covers letters, a function key and a name of two words: SDL's "Left Shift" has to become "left
// shift" with its space kept.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         testing::Values(KeyCase{SDLK_UP, "up"}, KeyCase{SDLK_w, "w"},
                                         KeyCase{SDLK_SPACE, "space"},
                                         KeyCase{SDLK_ESCAPE, "escape"},
                                         KeyCase{SDLK_LSHIFT, "left shift"}, KeyCase{SDLK_m, "m"},
                                         KeyCase{SDLK_F11, "f11"}, KeyCase{SDLK_RETURN, "return"}));

TEST_F(InputDevicesTest, KeysGoDownHoldAndComeUpWithoutRepeats) {
    EXPECT_TRUE(devices_.handle(keyEvent(SDL_KEYDOWN, SDLK_UP), input_));
    EXPECT_TRUE(input_.keyDown("up"));
    EXPECT_TRUE(input_.key("up"));
    // The press edge ends with the frame, so a keyDown seen after this point could come only from
    // the repeat event.
    input_.endFrame();
    devices_.handle(keyEvent(SDL_KEYDOWN, SDLK_UP, 1), input_);
    EXPECT_FALSE(input_.keyDown("up")) << "a repeat is no new press";
    EXPECT_TRUE(input_.key("up"));
    devices_.handle(keyEvent(SDL_KEYUP, SDLK_UP), input_);
    EXPECT_TRUE(input_.keyUp("up"));
    EXPECT_FALSE(input_.key("up"));
}

TEST_F(InputDevicesTest, EscapeIsTheBackButton) {
    devices_.handle(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input_);
    EXPECT_TRUE(input_.keyDown("escape"));
}

TEST_F(InputDevicesTest, LeftButtonAndDragAreTheFirstTouch) {
    devices_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), input_);
    // An ASSERT, because the lines below read touch 0 and must not run when there is none.
    ASSERT_EQ(input_.touchCount(), 1u);
    EXPECT_EQ(input_.touch(0).fingerId, 0);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.touch(0).position, Vec2(100, 200));
    EXPECT_TRUE(input_.mouseButtonDown(0));
    input_.endFrame();

    devices_.handle(mouseMotion(110, 190, SDL_BUTTON_LMASK), input_);
    // Two motions in one frame add up: from (100, 200) through (110, 190) to (130, 185) is a delta
    // of (30, -15), not just the last hop of (20, -5).
    devices_.handle(mouseMotion(130, 185, SDL_BUTTON_LMASK), input_);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_.touch(0).deltaPosition, Vec2(30, -15)) << "movement in pixels this frame";
    EXPECT_EQ(input_.mousePosition(), Vec2(130, 185));
    input_.endFrame();

    devices_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 185), input_);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input_.mouseButtonUp(0));
    // The ended touch stays readable until the frame closes, so game code gets one frame in which
    // to see the Ended phase.
    input_.endFrame();
    EXPECT_EQ(input_.touchCount(), 0u);
}

TEST_F(InputDevicesTest, MovingWithoutTheLeftButtonTouchesNothing) {
    devices_.handle(mouseMotion(50, 60, 0), input_);
    devices_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 60), input_);
    EXPECT_EQ(input_.touchCount(), 0u);
    // Input counts buttons from 0 for the left one and has the right one at 1, which differs from
    // SDL's own button numbers.
    EXPECT_TRUE(input_.mouseButton(1));
    EXPECT_EQ(input_.mousePosition(), Vec2(50, 60));
}

// With no touch begun, the release must not create one in the Ended phase, which could be taken
// for a tap.
TEST_F(InputDevicesTest, AReleaseWhosePressWasNeverSeenIsNoTap) {
    devices_.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), input_);
    EXPECT_EQ(input_.touchCount(), 0u);
}

struct WheelCase {
    float preciseY;
    Uint32 direction;
    float axis;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class Wheel : public InputDevicesTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, IsTheScrollWheelAxis) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = GetParam().preciseY;
    e.wheel.direction = GetParam().direction;
    devices_.handle(e, input_);
    EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), GetParam().axis);
    // Wheel travel belongs to one frame; if it stayed, a single notch would go on scrolling.
    input_.endFrame();
    EXPECT_FLOAT_EQ(input_.axis("Mouse ScrollWheel"), 0.0f);
}

// A whole notch is worth 0.1, so half a notch gives 0.05. SDL_MOUSEWHEEL_FLIPPED reverses the
// sign, which turns 1 into -0.1.
INSTANTIATE_TEST_SUITE_P(Notches, Wheel,
                         testing::Values(WheelCase{1.0f, SDL_MOUSEWHEEL_NORMAL, 0.1f},
                                         WheelCase{-2.0f, SDL_MOUSEWHEEL_NORMAL, -0.2f},
                                         WheelCase{1.0f, SDL_MOUSEWHEEL_FLIPPED, -0.1f},
                                         WheelCase{0.5f, SDL_MOUSEWHEEL_NORMAL, 0.05f}));

TEST_F(InputDevicesTest, ControllerButtonsGoByTheirNamesAndBIsAlsoBack) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    devices_.handle(e, input_);
    EXPECT_TRUE(input_.gamepadButtonDown("b"));
    EXPECT_TRUE(input_.keyDown("escape"));
    // No endFrame comes between press and release, so this also checks that one frame can hold
    // both edges of b and of escape.
    e.type = SDL_CONTROLLERBUTTONUP;
    devices_.handle(e, input_);
    EXPECT_TRUE(input_.gamepadButtonUp("b"));
    EXPECT_TRUE(input_.keyUp("escape"));
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    devices_.handle(e, input_);
    EXPECT_TRUE(input_.gamepadButton("start"));
    // The release of b has let go of escape, and start must not press it again.
    EXPECT_FALSE(input_.key("escape"));
}

struct StickCase {
    SDL_GameControllerAxis axis;
    Sint16 raw;
    const char* name;
    float value;
};

class ControllerAxisEvent : public InputDevicesTest,
                            public testing::WithParamInterface<StickCase> {};

// Axis levels hold from one frame to the next until the stick moves again.
TEST_P(ControllerAxisEvent, SetsTheNamedLevel) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(GetParam().axis);
    e.caxis.value = GetParam().raw;
    devices_.handle(e, input_);
    input_.endFrame();
    EXPECT_NEAR(input_.gamepadAxis(GetParam().name), GetParam().value, 1e-3f);
}

// Up on a stick is negative in SDL but positive here, so lefty -32768 gives 1 and righty 32767
// gives -1, while the x axes keep their sign. The rightx value 2000 is about 6% of full travel and
// falls in the dead zone. The left trigger at 20000 is 0.610 of full travel yet expects 0.5572,
// because the range beyond the dead zone is stretched to start from 0.
INSTANTIATE_TEST_SUITE_P(
    Sticks, ControllerAxisEvent,
    testing::Values(StickCase{SDL_CONTROLLER_AXIS_LEFTX, 32767, "leftx", 1.0f},
                    StickCase{SDL_CONTROLLER_AXIS_LEFTX, -32768, "leftx", -1.0f},
                    StickCase{SDL_CONTROLLER_AXIS_LEFTY, -32768, "lefty", 1.0f},
                    StickCase{SDL_CONTROLLER_AXIS_RIGHTY, 32767, "righty", -1.0f},
                    StickCase{SDL_CONTROLLER_AXIS_RIGHTX, 2000, "rightx", 0.0f},
                    StickCase{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "righttrigger", 1.0f},
                    StickCase{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000, "lefttrigger", 0.5572f}));

// The return value tells the caller whether the event was taken as input, so a quit request is
// reported as not handled.
TEST_F(InputDevicesTest, OtherEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_FALSE(devices_.handle(e, input_));
}

struct AxisCase {
    Sint16 raw;
    bool trigger;
    float expected;
};

class ControllerAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(ControllerAxis, IsScaledWithADeadZone) {
    EXPECT_NEAR(tw::input::controllerAxisValue(GetParam().raw, GetParam().trigger),
                GetParam().expected, 1e-3f);
}

// Sticks run from -1 to 1 and triggers from 0 to 1, so the same raw -32768 gives -1 for a stick
// and 0 for a trigger. A stick 3000 to either side of the centre, about 9% of its travel, still
// reads 0.
INSTANTIATE_TEST_SUITE_P(Values, ControllerAxis,
                         testing::Values(AxisCase{0, false, 0.0f}, AxisCase{3000, false, 0.0f},
                                         AxisCase{-3000, false, 0.0f}, AxisCase{32767, false, 1.0f},
                                         AxisCase{-32768, false, -1.0f}, AxisCase{0, true, 0.0f},
                                         AxisCase{32767, true, 1.0f},
                                         AxisCase{-32768, true, 0.0f}));

// A virtual controller stands in for a real one: plugged in, moved and unplugged through SDL's
// own events.
TEST(InputDevicesController, APluggedControllerFeedsTheInputUntilUnplugged) {
    InputDevices devices;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Input input;
    const auto pump = [&] {
        // Values set on a virtual joystick take effect at this update, so it has to come before
        // the polling, which then drains the queue completely.
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            devices.handle(event, input);
        }
    };
    pump();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added event `which` is a device index, whereas the removed event below carries an
    // instance id; the two must not be mixed up.
    added.cdevice.which = index;
    devices.handle(added, input); // as SDL announces the ones present at start once more
    ASSERT_EQ(devices.controllerCount(), 1u) << "announced twice, opened once";

    // SDL finds a joystick by instance id once it has been opened, so a non-null result also shows
    // that InputDevices opened the device.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_FLOAT_EQ(input.gamepadAxis("leftx"), -1.0f);
    EXPECT_TRUE(input.gamepadButton("a"));

    // Read the id while the joystick is still open, since the pointer may not outlive the detach
    // and the pump after it.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickDetachVirtual(index);
    pump();
    // The pump may already have delivered SDL's own removal, so this event can come as a repeat,
    // and the count must still end at 0.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = id;
    devices.handle(removed, input);
    EXPECT_EQ(devices.controllerCount(), 0u);
    // The stick was held left and A was down at the unplugging. No later event would release them,
    // so the removal itself has to.
    EXPECT_FLOAT_EQ(input.gamepadAxis("leftx"), 0.0f);
    EXPECT_FALSE(input.gamepadButton("a"));
}

} // namespace
