/*
 * Runs the UI widgets inside a real engine: tests place objects under a canvas, send touches
 * through the engine's input, advance frames and check what was hit, clicked or drawn. The shared
 * fixture owns the engine, one canvas and a list to which button listeners add their names, so the
 * order and number of clicks compare as plain strings. Touches are followed by a frame before
 * their effect is checked, while hit tests, presses and draw list builds are called directly.
 */
#include "UiProbe.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using tw::Engine;
using tw::SceneObject;
using tw::Vec2;
using tw::ui::Button;
using tw::ui::Canvas;
using tw::ui::Image;
using tw::ui::Selectable;
using tw::ui::Toggle;
using tw::ui::UiRect;
using tw::ui::UiSystem;

// Records calls made through click bindings.
class Receiver : public tw::Component {
    TW_COMPONENT(Receiver)
public:
    static void describe(tw::TypeBuilder<Receiver>& t) {
        // Bindings find these methods by the strings given here, so a string must change together
        // with the bindings that use it.
        t.method("Hit", &Receiver::hit).method("LoadLevel", &Receiver::loadLevel);
    }
    void hit() { ++hits; }
    void loadLevel(int level) { levels.push_back(level); }
    int hits = 0;
    std::vector<int> levels;
};

class UiFixture : public testing::Test {
protected:
    UiFixture() : canvas_(engine_.createObject("Canvas")) { canvas_.addComponent<Canvas>(); }

    SceneObject& element(const std::string& name, const UiRect& rect,
                         SceneObject* parent = nullptr) {
        SceneObject& object = engine_.createObject(name);
        object.transform().setParent(&(parent != nullptr ? *parent : canvas_).transform());
        tw::ui::probe::placeAt(object, rect);
        return object;
    }

    // A button with an image; its clicks are counted by name.
    Button& button(const std::string& name, const UiRect& rect, SceneObject* parent = nullptr) {
        SceneObject& object = element(name, rect, parent);
        object.addComponent<Image>();
        Button& b = object.addComponent<Button>();
        // The name is captured by value because the listener outlives this call. A click thus adds
        // the name of the button it reached.
        connections_.push_back(b.addListener([this, name] { clicks_.push_back(name); }));
        return b;
    }

    // Takes two frames: the first sees the finger down and the second its release, which is what
    // makes the click.
    void tap(Vec2 at) {
        engine_.input().touchAt(0, at);
        engine_.frame(1.0f / 60);
        engine_.input().liftTouch(0);
        engine_.frame(1.0f / 60);
    }

    UiSystem& ui() { return engine_.part<UiSystem>(); }

    // Declared before canvas_ because members are initialised in declaration order and the canvas
    // is created from the engine. It is also destroyed after the connections below.
    Engine engine_;
    SceneObject& canvas_;
    std::vector<std::string> clicks_;
    // Holds the listeners' connections, since a listener stops when its connection is destroyed
    // and clicks_ would then stay empty.
    std::vector<tw::Connection> connections_;
};

// Two overlapping buttons: "below" first, "above" drawn after it.
struct HitCase {
    const char* name;
    std::function<void(Button& below, Button& above)> change;
    Vec2 point;
    const char* expected; // nullptr: nothing
};

class HitTest : public UiFixture, public testing::WithParamInterface<HitCase> {};

// The buttons span x 100 to 300, y 100 to 200 and x 150 to 350, y 120 to 220. The point (200, 150)
// lies in both and (120, 110) only in the first, so the name returned shows which one won.
TEST_P(HitTest, FindsTheTopMostUsableButton) {
    Button& below = button("below", {100, 100, 200, 100});
    Button& above = button("above", {150, 120, 200, 100});
    GetParam().change(below, above);
    Selectable* hit = ui().hitTest(GetParam().point);
    if (GetParam().expected == nullptr) {
        EXPECT_EQ(hit, nullptr);
    } else {
        // Stops the test here on null, as the next check reads through the pointer.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->object().name(), GetParam().expected);
    }
}

const auto kUnchanged = [](Button&, Button&) {};

// The upper button starts at x 150 and is 200 wide, so x 350 is its right edge and already counts
// as outside. The cases that make it unusable probe a point inside both, so it must let the lower
// button through instead of blocking it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    testing::Values(HitCase{"top_most_wins", kUnchanged, {200, 150}, "above"},
                    HitCase{"only_the_lower_one_there", kUnchanged, {120, 110}, "below"},
                    HitCase{"outside_both", kUnchanged, {50, 50}, nullptr},
                    HitCase{"right_edge_is_outside", kUnchanged, {350, 150}, nullptr},
                    HitCase{"inactive_object_ignored",
                            [](Button&, Button& a) { a.object().setActive(false); },
                            {200, 150},
                            "below"},
                    HitCase{"disabled_component_ignored",
                            [](Button&, Button& a) { a.setEnabled(false); },
                            {200, 150},
                            "below"},
                    HitCase{"non_interactable_ignored",
                            [](Button&, Button& a) { a.setInteractable(false); },
                            {200, 150},
                            "below"},
                    HitCase{"both_unusable",
                            [](Button& b, Button& a) {
                                a.setInteractable(false);
                                b.object().setActive(false);
                            },
                            {200, 150},
                            nullptr},
                    HitCase{"later_sibling_order_moves_it_below",
                            [](Button&, Button& a) { a.transform().setSiblingIndex(0); },
                            {200, 150},
                            "below"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiFixture, ACanvasOfHigherSortingOrderIsOnTop) {
    SceneObject& popup = engine_.createObject("Popup");
    popup.addComponent<Canvas>().sortingOrder = 5;
    button("inPopup", {100, 100, 200, 100}, &popup);
    // Order 5 beats 1 although the menu button is created later with the same rectangle, so the
    // canvas order decides and not the order of creation.
    canvas_.getComponent<Canvas>()->sortingOrder = 1;
    button("inMenu", {100, 100, 200, 100});
    ASSERT_NE(ui().hitTest({150, 150}), nullptr);
    EXPECT_EQ(ui().hitTest({150, 150})->object().name(), "inPopup");
}

TEST_F(UiFixture, ARaycastBackdropKeepsPointersOffWhatLiesBelow) {
    button("menuButton", {100, 100, 200, 100});
    SceneObject& backdrop = element("backdrop", {0, 0, 1280, 720});
    // The backdrop comes after menuButton among the canvas's children and covers it. Taking
    // raycasts without being selectable, it makes the hit test return null there, while its own
    // child still lies above it and is found.
    backdrop.addComponent<Image>().raycastTarget = true;
    button("popupButton", {500, 300, 100, 50}, &backdrop);
    EXPECT_EQ(ui().hitTest({150, 150}), nullptr);
    ASSERT_NE(ui().hitTest({550, 320}), nullptr);
    EXPECT_EQ(ui().hitTest({550, 320})->object().name(), "popupButton");
}

TEST_F(UiFixture, ARaycastLabelOnAButtonPassesThePressToIt) {
    Button& play = button("play", {100, 100, 200, 100});
    SceneObject& label = element("label", {0, 0, 200, 100}, &play.object());
    label.addComponent<tw::ui::Text>().raycastTarget = true;
    // The label covers the button and takes raycasts as a backdrop would, but it is the button's
    // child, so the hit goes to the button instead of ending in null.
    EXPECT_EQ(ui().hitTest({150, 150}), &play);
}

TEST_F(UiFixture, HitTestsFollowTheScreenSize) {
    button("corner", {1180, 620, 100, 100});
    // The screen doubles in both directions, so (1250, 670), inside the rectangle given above,
    // must now miss, and (2500, 1400) must hit. No frame runs in between: the hit test itself has
    // to take up the new size.
    engine_.setScreenSize({2560, 1440});
    EXPECT_EQ(ui().hitTest({1250, 670}), nullptr);
    ASSERT_NE(ui().hitTest({2500, 1400}), nullptr);
}

TEST_F(UiFixture, ATapClicksOnceAndShowsThePressedLookWhileHeld) {
    Button& play = button("play", {100, 100, 200, 100});
    Image& look = *play.object().getComponent<Image>();
    engine_.input().touchAt(0, {150, 150});
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(play.isPressed());
    // The draw colour is read after a draw list build, while the finger is still down.
    ui().buildDrawList(1280, 720);
    EXPECT_EQ(look.drawColor(), play.pressedColor);
    EXPECT_TRUE(clicks_.empty()) << "a click needs the release";

    engine_.input().liftTouch(0);
    engine_.frame(1.0f / 60);
    EXPECT_EQ(clicks_, std::vector<std::string>{"play"});
    EXPECT_FALSE(play.isPressed());
    engine_.frame(1.0f / 60);
    EXPECT_EQ(clicks_.size(), 1u);
}

// On-screen driving controls: held while any finger that went down on them stays down.
TEST_F(UiFixture, AButtonIsHeldWhileAnyFingerThatPressedItStaysDown) {
    Button& gas = button("gas", {1000, 500, 200, 150});
    button("brake", {100, 500, 200, 150});
    engine_.input().touchAt(0, {1100, 550});
    engine_.input().touchAt(1, {1150, 600});
    engine_.input().touchAt(2, {150, 550});
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(gas.isHeld());
    EXPECT_TRUE(gas.isPressed());
    // This lift, on the button, gives the one click expected at the end. Finger 1 slides off
    // before it lifts and finger 2 stays down on the brake, so neither adds another.
    engine_.input().liftTouch(0);
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(gas.isHeld()) << "the second finger still holds it";
    EXPECT_TRUE(gas.isPressed());
    engine_.input().touchAt(1, {640, 100}); // slides off
    engine_.frame(1.0f / 60);
    // Held belongs to the finger that went down here, wherever it moves, while pressed also needs
    // that finger over the button.
    EXPECT_TRUE(gas.isHeld());
    EXPECT_FALSE(gas.isPressed()) << "the pressed look only while over it";
    engine_.input().liftTouch(1);
    engine_.frame(1.0f / 60);
    EXPECT_FALSE(gas.isHeld());
    EXPECT_EQ(clicks_, std::vector<std::string>{"gas"}) << "only the finger lifted on it clicks";
}

TEST_F(UiFixture, ASupersizedDrawLeavesTheScreenRectanglesAlone) {
    Button& play = button("play", {100, 100, 200, 100});
    const auto& rect = *play.object().getComponent<tw::ui::RectTransform>();
    ui().buildDrawList(1280, 720);
    EXPECT_EQ(rect.screenRect(), (UiRect{100, 100, 200, 100}));
    // Draws at four times the size. A layout left at that scale would show up in the same
    // component as {400, 400, 800, 400}.
    ui().buildDrawList(5120, 2880);
    EXPECT_EQ(rect.screenRect(), (UiRect{100, 100, 200, 100}));
}

TEST_F(UiFixture, PressAndReleaseInOneFrameIsATap) {
    button("play", {100, 100, 200, 100});
    engine_.input().touchAt(0, {150, 150});
    // Both events come before a single frame, so no frame sees the finger resting on the button,
    // yet the click must not be lost.
    engine_.input().liftTouch(0);
    engine_.frame(1.0f / 60);
    EXPECT_EQ(clicks_, std::vector<std::string>{"play"});
}

TEST_F(UiFixture, ReleasingElsewhereIsNoClick) {
    button("a", {100, 100, 100, 100});
    button("b", {300, 100, 100, 100});
    engine_.input().touchAt(0, {150, 150});
    engine_.frame(1.0f / 60);
    // Slides from the first button, x 100 to 200, to the second, x 300 to 400. Neither may click:
    // one misses the release and the other the press.
    engine_.input().touchAt(0, {350, 150});
    engine_.frame(1.0f / 60);
    engine_.input().liftTouch(0);
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiFixture, AButtonMadeUnusableWhileHeldIsNotClicked) {
    Button& play = button("play", {100, 100, 200, 100});
    engine_.input().touchAt(0, {150, 150});
    engine_.frame(1.0f / 60);
    // Changed between press and release, so usability has to be checked again when the finger
    // lifts.
    play.setInteractable(false);
    engine_.input().liftTouch(0);
    engine_.frame(1.0f / 60);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(UiFixture, DisabledLookWhileNotInteractable) {
    Button& play = button("play", {100, 100, 200, 100});
    play.setInteractable(false);
    ui().buildDrawList(1280, 720);
    EXPECT_EQ(play.object().getComponent<Image>()->drawColor(), play.disabledColor);
}

// The call names its type and method as text, so Receiver is registered before one is made.
// Registration is repeated for each binding.
tw::MethodCall binding(SceneObject& target, const char* method, tw::Argument argument = {}) {
    tw::registerTypes<Receiver>();
    return tw::MethodCall{&target, "Receiver", method, std::move(argument)};
}

TEST_F(UiFixture, PressRunsBindingsThenListenersAndRefusesUnusableButtons) {
    SceneObject& target = engine_.createObject("Menu");
    Receiver& receiver = target.addComponent<Receiver>();
    Button& play = button("play", {100, 100, 200, 100});
    play.onClick = {binding(target, "Hit"), binding(target, "LoadLevel", tw::Argument(3))};
    std::vector<std::string> order;
    // Looks at the hit count while it runs: 1 means the "Hit" binding has already been called, so
    // "after" proves that bindings run before listeners.
    auto listener =
        play.addListener([&] { order.push_back(receiver.hits == 1 ? "after" : "before"); });

    EXPECT_TRUE(play.press());
    EXPECT_EQ(receiver.hits, 1);
    EXPECT_EQ(receiver.levels, std::vector<int>{3});
    EXPECT_EQ(order, std::vector<std::string>{"after"});

    play.setInteractable(false);
    EXPECT_FALSE(play.press());
    // Made interactable again so that the next refusal is due to the inactive object alone. The
    // hit count staying at 1 shows that neither refused press ran the bindings.
    play.setInteractable(true);
    play.object().setActive(false);
    EXPECT_FALSE(play.press());
    EXPECT_EQ(receiver.hits, 1);
}

TEST_F(UiFixture, ABindingWhoseTargetIsGoneDoesNotStopTheOthers) {
    std::vector<std::string> logged;
    engine_.log().setSink([&](tw::LogLevel, std::string_view line) { logged.emplace_back(line); });
    SceneObject& target = engine_.createObject("Menu");
    Receiver& receiver = target.addComponent<Receiver>();
    SceneObject& doomed = engine_.createObject("Doomed");
    doomed.addComponent<Receiver>();
    Button& play = button("play", {100, 100, 200, 100});
    // The binding to the doomed object goes first, so if its failure ended the run, the receiver
    // would be left with 0 hits.
    play.onClick = {binding(doomed, "Hit"), binding(target, "Hit")};
    engine_.destroy(doomed);
    engine_.frame(1.0f / 60);
    play.press();
    EXPECT_EQ(receiver.hits, 1);
    EXPECT_FALSE(logged.empty());
}

TEST_F(UiFixture, ListenersStopWithTheirConnection) {
    Button& play = button("play", {100, 100, 200, 100});
    int calls = 0;
    {
        // Lives only inside this block. Its destruction ends the listener, so the press after the
        // block leaves the count at 1.
        auto connection = play.addListener([&] { ++calls; });
        play.press();
    }
    play.press();
    EXPECT_EQ(calls, 1);
}

class ToggleTest : public UiFixture {
protected:
    ToggleTest() {
        SceneObject& object = element("sound", {100, 100, 60, 60});
        object.addComponent<Image>();
        toggle_ = &object.addComponent<Toggle>();
        mark_ = &element("check", {0, 0, 60, 60}, &object);
        toggle_->graphic = mark_;
        changes_ = toggle_->addListener([this](bool on) { states_.push_back(on); });
    }
    Toggle* toggle_ = nullptr;
    SceneObject* mark_ = nullptr;
    std::vector<bool> states_;
    // Declared after states_ and so destroyed before it, which means the listener is disconnected
    // while the list it writes to still exists.
    tw::Connection changes_;
};

TEST_F(ToggleTest, AClickFlipsItTellsTheListenersAndShowsTheMark) {
    EXPECT_TRUE(toggle_->isOn());
    // The toggle starts out on, so the first tap turns it off and the second on again, giving
    // {false, true}.
    tap({130, 130});
    EXPECT_FALSE(toggle_->isOn());
    EXPECT_FALSE(mark_->activeSelf());
    tap({130, 130});
    EXPECT_TRUE(toggle_->isOn());
    EXPECT_TRUE(mark_->activeSelf());
    EXPECT_EQ(states_, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingTheSameStateTellsNobody) {
    toggle_->setIsOn(true);
    EXPECT_TRUE(states_.empty());
    toggle_->setIsOn(false);
    EXPECT_EQ(states_, std::vector<bool>{false});
}

TEST_F(ToggleTest, SettingWithoutNotifyMovesTheMarkOnly) {
    SceneObject& target = engine_.createObject("Settings");
    Receiver& receiver = target.addComponent<Receiver>();
    toggle_->onValueChanged = {binding(target, "Hit")};
    toggle_->setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle_->isOn());
    EXPECT_FALSE(mark_->activeSelf());
    EXPECT_TRUE(states_.empty());
    EXPECT_EQ(receiver.hits, 0);
    // Counts as a change only if the silent call really stored the off state; otherwise the toggle
    // would still be on and the handler would not run.
    toggle_->setIsOn(true);
    EXPECT_EQ(receiver.hits, 1) << "a real change runs the bound handler";
}

TEST_F(ToggleTest, ANonInteractableToggleIgnoresTaps) {
    toggle_->setInteractable(false);
    tap({130, 130});
    EXPECT_TRUE(toggle_->isOn());
    EXPECT_TRUE(states_.empty());
}

struct FillCase {
    float set, read;
};

class FillAmount : public UiFixture, public testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, StaysWithinZeroToOne) {
    Image& image = element("ring", {0, 0, 10, 10}).addComponent<Image>();
    image.setFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().read);
    image.setFillAmount(0.5f);
    // Adds to the value read back: 0.5 + 0.25 gives 0.75, while 0.5 + 1.7 must be held at 1. With
    // NaN the sum is NaN again, and a NaN result would fail both checks below, as it compares
    // false with any bound.
    image.setFillAmount(image.fillAmount() + GetParam().set);
    EXPECT_GE(image.fillAmount(), 0.0f);
    EXPECT_LE(image.fillAmount(), 1.0f);
}

// NaN needs a case of its own because it passes through a clamp written with plain comparisons
// unless their order happens to catch it.
INSTANTIATE_TEST_SUITE_P(Values, FillAmount,
                         testing::Values(FillCase{0.25f, 0.25f}, FillCase{1.0f, 1.0f},
                                         FillCase{1.7f, 1.0f}, FillCase{-0.2f, 0.0f},
                                         FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         FillCase{std::numeric_limits<float>::infinity(), 1.0f}));

} // namespace
