/*
 * Feeds hand-made SDL finger and mouse events through the device translator and checks the touches
 * that come out. The first half looks at the touch list directly: small reusable ids, pixel
 * positions, phases and the events that must be ignored. The second half passes the same kind of
 * events to a headless engine with two buttons and checks holding, pressing and clicking. Events
 * change the input between frames, and ending the frame then settles the phases and frees the ids
 * of lifted fingers, so the order of feeds and frame ends is part of each case.
 */
#include "engine/core/Input.h"
#include "engine/harness/Harness.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tw::Input;
using tw::Touch;
using tw::TouchPhase;
using tw::Vec2;
using tw::input::FingerIds;
using tw::input::InputDevices;

// SDL's finger ids are large and arbitrary; these stand for two thumbs on one screen.
constexpr SDL_TouchID kScreen = 0x7F3A;
// Needs more than 32 bits, so it could not pass through an int unchanged.
constexpr SDL_FingerID kLeftThumb = 0x5D2C4B1A9E87ll;
constexpr SDL_FingerID kRightThumb = 0x11;

// SDL gives finger positions as fractions of the window from 0 to 1, so the translator needs the
// screen size to get pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y,
                      SDL_TouchID device = kScreen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Mouse positions are already in pixels, unlike finger ones. The default device 0 stands for an
// ordinary mouse and not for SDL's copy of a finger.
SDL_Event mouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data are different members of the SDL_Event union, so only the one that
    // matches the type may be filled.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.which = which;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}

// Searches by id because an id need not equal a position in the list; returns null when no touch
// has it.
const Touch* touchWithId(const Input& input, int id) {
    for (const Touch& t : input.touches()) {
        if (t.fingerId == id) {
            return &t;
        }
    }
    return nullptr;
}

class Fingers : public testing::Test {
protected:
    // Unequal width and height reveal swapped axes: (0.1, 0.8) becomes (100, 400).
    void SetUp() override { devices.setScreenSize({1000.0f, 500.0f}); }
    // handle() must report true even for events that change no touch, since the ignored cases pass
    // through here too.
    void feed(const SDL_Event& e) { EXPECT_TRUE(devices.handle(e, input)); }

    InputDevices devices;
    Input input;
};

TEST_F(Fingers, EachFingerIsATouchWithASmallIdAtWindowPixels) {
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, 0.1f, 0.8f));
    feed(fingerEvent(SDL_FINGERDOWN, kRightThumb, 0.9f, 0.8f));
    ASSERT_EQ(input.touchCount(), 2u);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).position, Vec2(100, 400));
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(1).position, Vec2(900, 400));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
    input.endFrame();

    feed(fingerEvent(SDL_FINGERMOTION, kLeftThumb, 0.12f, 0.78f));
    EXPECT_EQ(touchWithId(input, 0)->phase, TouchPhase::Moved);
    // The difference in pixels: 0.02 of 1000 is 20 across, and -0.02 of 500 is -10 down.
    EXPECT_NEAR(touchWithId(input, 0)->deltaPosition.x, 20.0f, 1e-3f);
    EXPECT_NEAR(touchWithId(input, 0)->deltaPosition.y, -10.0f, 1e-3f);
    EXPECT_EQ(touchWithId(input, 1)->phase, TouchPhase::Stationary);
    input.endFrame();

    feed(fingerEvent(SDL_FINGERUP, kLeftThumb, 0.12f, 0.78f));
    EXPECT_EQ(touchWithId(input, 0)->phase, TouchPhase::Ended);
    EXPECT_EQ(touchWithId(input, 1)->phase, TouchPhase::Stationary) << "the other thumb stays";
    // A thumb landing in the same frame must not take id 0 while its end is still reported.
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb + 1, 0.5f, 0.5f));
    // Id 0 is still reported as ended and id 1 is held, so the newcomer gets 2.
    EXPECT_NE(touchWithId(input, 2), nullptr);
    input.endFrame();

    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, 0.2f, 0.2f));
    ASSERT_NE(touchWithId(input, 0), nullptr) << "the lowest free id again";
    EXPECT_EQ(touchWithId(input, 0)->phase, TouchPhase::Began);
}

// The same finger number on two touch devices is two fingers.
TEST_F(Fingers, FingersOfTwoDevicesAreTwoTouches) {
    feed(fingerEvent(SDL_FINGERDOWN, 1, 0.1f, 0.1f, kScreen));
    feed(fingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.2f, kScreen + 1));
    EXPECT_EQ(input.touchCount(), 2u);
    feed(fingerEvent(SDL_FINGERUP, 1, 0.2f, 0.2f, kScreen + 1));
    // No frame has ended, so the first finger still counts as just begun. The second began and
    // ended within the same frame and shows only its end.
    EXPECT_EQ(touchWithId(input, 0)->phase, TouchPhase::Began);
    EXPECT_EQ(touchWithId(input, 1)->phase, TouchPhase::Ended);
}

TEST_F(Fingers, TheMouseTakesIdZeroOnlyWhileItsButtonIsDown) {
    feed(mouseEvent(SDL_MOUSEBUTTONDOWN, 30, 40));
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, 0.5f, 0.5f));
    EXPECT_EQ(touchWithId(input, 0)->position, Vec2(30, 40));
    EXPECT_EQ(touchWithId(input, 1)->position, Vec2(500, 250));
    input.endFrame();
    feed(mouseEvent(SDL_MOUSEMOTION, 35, 40));
    EXPECT_EQ(touchWithId(input, 0)->position, Vec2(35, 40));
    feed(mouseEvent(SDL_MOUSEBUTTONUP, 35, 40));
    EXPECT_EQ(touchWithId(input, 0)->phase, TouchPhase::Ended);
    input.endFrame();

    feed(fingerEvent(SDL_FINGERDOWN, kRightThumb, 0.9f, 0.5f));
    EXPECT_EQ(touchWithId(input, 0)->position, Vec2(900, 250)) << "free for a finger now";
    feed(mouseEvent(SDL_MOUSEBUTTONDOWN, 60, 70));
    // The right thumb holds 0 and the left thumb still holds 1, which leaves 2 for the mouse.
    EXPECT_EQ(touchWithId(input, 2)->position, Vec2(60, 70)) << "with 0 taken, the next free";
    EXPECT_EQ(input.touchCount(), 3u);
}

struct IgnoredCase {
    const char* name;
    SDL_Event event;
};

void PrintTo(const IgnoredCase& c, std::ostream* out) {
    *out << c.name;
}

class IgnoredEvents : public Fingers, public testing::WithParamInterface<IgnoredCase> {};

// Events that touch nothing, fed after one thumb is down: that thumb keeps its touch as it was.
TEST_P(IgnoredEvents, LeaveTheTouchesAlone) {
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, 0.1f, 0.1f));
    // Ending the frame turns the thumb's phase to Stationary, so an event that wrongly moved,
    // ended or restarted it would show up as another phase.
    input.endFrame();
    feed(GetParam().event);
    ASSERT_EQ(input.touchCount(), 1u);
    EXPECT_EQ(input.touch(0).fingerId, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).position, Vec2(100, 50));
}

// The finger cases need both device and finger number to match before a touch changes. The drag
// carries a held-button state but no press came before it, and that state alone must not start a
// touch.
INSTANTIATE_TEST_SUITE_P(
    Events, IgnoredEvents,
    testing::Values(
        IgnoredCase{"UnknownFingerUp", fingerEvent(SDL_FINGERUP, kRightThumb, 0.5f, 0.5f)},
        IgnoredCase{"UnknownFingerMotion", fingerEvent(SDL_FINGERMOTION, kRightThumb, 0.5f, 0.5f)},
        IgnoredCase{"SameFingerOtherDeviceUp",
                    fingerEvent(SDL_FINGERUP, kLeftThumb, 0.1f, 0.1f, kScreen + 1)},
        IgnoredCase{"MouseDragNeverPressed", mouseEvent(SDL_MOUSEMOTION, 10, 10)},
        // SDL's copies of one pointer as the other kind: the original arrives by itself.
        IgnoredCase{"MousePressMadeFromAFinger",
                    mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)},
        IgnoredCase{"FingerMadeFromTheMouse",
                    fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}),
    [](const testing::TestParamInfo<IgnoredCase>& param) { return param.param.name; });

TEST_F(Fingers, FingersBeyondTheLastIdAreNotFollowed) {
    const int extra = 3;
    // Finger 1000 + i lands i-th and so gets id i; the last three find no id left and are dropped.
    for (int i = 0; i < FingerIds::kMaxFingers + extra; ++i) {
        feed(fingerEvent(SDL_FINGERDOWN, 1000 + i, 0.05f * static_cast<float>(i), 0.5f));
    }
    ASSERT_EQ(input.touchCount(), static_cast<std::size_t>(FingerIds::kMaxFingers));
    EXPECT_EQ(input.touches().back().fingerId, FingerIds::kMaxFingers - 1);
    input.endFrame();

    // The first finger that was dropped. Its motion must not bring it in late, and its lift must
    // not release an id that belongs to another finger.
    const SDL_FingerID unfollowed = 1000 + FingerIds::kMaxFingers;
    feed(fingerEvent(SDL_FINGERMOTION, unfollowed, 0.9f, 0.9f));
    // This finger holds id 3, which becomes free only once the frame has ended.
    feed(fingerEvent(SDL_FINGERUP, 1003, 0.15f, 0.5f));
    input.endFrame();
    // The unfollowed finger stays unfollowed; a new one takes the freed id.
    feed(fingerEvent(SDL_FINGERUP, unfollowed, 0.9f, 0.9f));
    feed(fingerEvent(SDL_FINGERDOWN, 2000, 0.7f, 0.7f));
    ASSERT_EQ(input.touchCount(), static_cast<std::size_t>(FingerIds::kMaxFingers));
    EXPECT_EQ(touchWithId(input, 3)->position, Vec2(700, 350));
    EXPECT_EQ(touchWithId(input, 3)->phase, TouchPhase::Began);
}

// Two on-screen buttons at the bottom corners, as the driving controls sit, fed through the
// translator into a headless engine whose UI sends the touches to them.
class ThumbsOnButtons : public testing::Test {
protected:
    // Runs once before the suite's tests, so the component types are known before a canvas or a
    // button is created.
    static void SetUpTestSuite() { tw::ui::registerUiTypes(); }
    void SetUp() override {
        tw::SceneObject& canvas = h.create("Canvas");
        canvas.addComponent<tw::ui::Canvas>();
        steer = &button("Steer", canvas, 0.0f, "steer");
        gas = &button("Gas", canvas, 1.0f, "gas");
        // Takes the size from the engine itself, so the fractions fed in land on the same pixels
        // that the UI laid its buttons out in.
        devices.setScreenSize(h->screenSize());
    }
    tw::ui::Button& button(std::string name, tw::SceneObject& canvas, float side,
                           std::string click) {
        tw::SceneObject& object = h.create(std::move(name), &canvas);
        auto& rect = object.addComponent<tw::ui::RectTransform>();
        // Anchoring and pivoting at the same corner puts the 200-pixel square flush against it:
        // side 0 is the bottom left, side 1 the bottom right.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(side, 1.0f); // y runs down
        rect.sizeDelta = Vec2(200.0f, 200.0f);
        object.addComponent<tw::ui::Image>();
        auto& b = object.addComponent<tw::ui::Button>();
        // The label is captured by value because the listener runs long after this parameter is
        // gone.
        connections.push_back(b.addListener([this, click] { clicks.push_back(click); }));
        return b;
    }
    void feed(const SDL_Event& e) { devices.handle(e, h->input()); }

    // Inside Steer (bottom left), inside Gas (bottom right) and over neither, as fractions.
    static constexpr float kSteerX = 0.05f, kGasX = 0.95f, kMiddleX = 0.5f, kBottomY = 0.9f;

    tw::Harness h;
    InputDevices devices;
    tw::ui::Button* steer = nullptr;
    tw::ui::Button* gas = nullptr;
    std::vector<std::string> clicks;
    // Members are destroyed in reverse order, so the connections go before the click list and the
    // engine.
    std::vector<tw::Connection> connections;
};

TEST_F(ThumbsOnButtons, BothThumbsHoldTheirButtonsAndALiftEndsOnlyItsOwn) {
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, kSteerX, kBottomY));
    h.step();
    feed(fingerEvent(SDL_FINGERDOWN, kRightThumb, kGasX, kBottomY));
    h.step();
    EXPECT_TRUE(steer->isHeld());
    EXPECT_TRUE(gas->isHeld());
    EXPECT_TRUE(steer->isPressed() && gas->isPressed());

    // A small slide that stays inside Steer, fed in the same frame as the other thumb's lift, to
    // show that neither event disturbs the other finger's button.
    feed(fingerEvent(SDL_FINGERMOTION, kLeftThumb, kSteerX + 0.01f, kBottomY));
    feed(fingerEvent(SDL_FINGERUP, kRightThumb, kGasX, kBottomY));
    h.step();
    EXPECT_FALSE(gas->isHeld());
    EXPECT_TRUE(steer->isHeld()) << "steering goes on while the throttle is let go";
    EXPECT_EQ(clicks, std::vector<std::string>{"gas"});
    // Steps with no new events: a resting finger sends nothing, and the hold must last without it.
    h.step(5);
    EXPECT_TRUE(steer->isHeld());
    feed(fingerEvent(SDL_FINGERUP, kLeftThumb, kSteerX + 0.01f, kBottomY));
    h.step();
    EXPECT_FALSE(steer->isHeld());
    EXPECT_EQ(clicks, (std::vector<std::string>{"gas", "steer"}));
}

TEST_F(ThumbsOnButtons, AThumbLiftedOffItsButtonClicksNothing) {
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, kSteerX, kBottomY));
    h.step();
    feed(fingerEvent(SDL_FINGERMOTION, kLeftThumb, kMiddleX, kBottomY));
    h.step();
    EXPECT_TRUE(steer->isHeld()) << "held while the thumb that took it is down";
    EXPECT_FALSE(steer->isPressed()) << "but not shown pressed off it";
    // Lifted over the other button, which it never pressed.
    feed(fingerEvent(SDL_FINGERMOTION, kLeftThumb, kGasX, kBottomY));
    feed(fingerEvent(SDL_FINGERUP, kLeftThumb, kGasX, kBottomY));
    h.step();
    EXPECT_FALSE(steer->isHeld());
    EXPECT_FALSE(gas->isHeld());
    // A click needs the press and the lift on the same button. Steer had the press and Gas the
    // lift, so neither clicks.
    EXPECT_TRUE(clicks.empty());
}

// A quick tap of each thumb within one frame still clicks both buttons, and the mouse works
// beside a finger.
TEST_F(ThumbsOnButtons, TapsBetweenFramesAndTheMouseBesideAFingerEachClickTheirButton) {
    // Both taps begin and end before the engine steps, so the UI sees these touches only once they
    // have ended.
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, kSteerX, kBottomY));
    feed(fingerEvent(SDL_FINGERUP, kLeftThumb, kSteerX, kBottomY));
    feed(fingerEvent(SDL_FINGERDOWN, kRightThumb, kGasX, kBottomY));
    feed(fingerEvent(SDL_FINGERUP, kRightThumb, kGasX, kBottomY));
    h.step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"steer", "gas"}));

    clicks.clear();
    const Vec2 size = h->screenSize();
    // Mouse events carry whole pixels, so the fraction used for fingers is converted by hand here.
    const int gasX = static_cast<int>(kGasX * size.x),
              bottomY = static_cast<int>(kBottomY * size.y);
    feed(mouseEvent(SDL_MOUSEBUTTONDOWN, gasX, bottomY));
    feed(fingerEvent(SDL_FINGERDOWN, kLeftThumb, kSteerX, kBottomY));
    h.step();
    EXPECT_TRUE(gas->isHeld() && steer->isHeld());
    feed(mouseEvent(SDL_MOUSEBUTTONUP, gasX, bottomY));
    h.step();
    EXPECT_TRUE(steer->isHeld());
    // Only the mouse was released; Steer is still held by the finger and has not clicked since the
    // list was cleared.
    EXPECT_EQ(clicks, std::vector<std::string>{"gas"});
}

} // namespace
