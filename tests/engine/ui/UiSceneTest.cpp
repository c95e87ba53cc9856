/*
 * Loads a menu scene from JSON and checks that its fields, anchors and event bindings work on live
 * components. Simulated touches pass through the harness to buttons and toggles, whose bound calls
 * end up in a recording component on the Menu object. The scene is loaded anew for each test, so
 * the recorded calls start out empty. One test loads it a second time with a finger still down, to
 * check that a press does not carry over.
 */
#include "engine/harness/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace tw::ui;

// Takes the calls a scene's buttons are bound to.
class LevelMenu : public tw::Component {
    TW_COMPONENT(LevelMenu)
public:
    static void describe(tw::TypeBuilder<LevelMenu>& t) {
        // These strings are the method names used by the bindings in kMenu, so both places have to
        // change together. The bound "int" value arrives as loadLevel's argument.
        t.method("LoadLevel", &LevelMenu::loadLevel).method("ToggleSound", &LevelMenu::toggleSound);
    }
    void loadLevel(int level) { levels.push_back(level); }
    void toggleSound() { ++soundToggles; }
    // Keeps each call in order, so a button that fires twice shows up as two entries.
    std::vector<int> levels;
    int soundToggles = 0;
};

// Objects refer to one another by "id" and not by path. The toggle's "check" is used before the
// object carrying that id appears, so references have to work forwards as well as backwards.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "id": "menu", "components": [{"type": "LevelMenu"}]},
  {"name": "CustomCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 2}}],
   "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
          "pivot": [0.5, 0], "sizeDelta": [0, 100], "anchoredPosition": [0, 20]}},
      {"type": "Text", "fields": {"text": "你伤了士兵！", "fontSize": 40,
          "alignment": "MiddleCenter", "color": "#FF0000", "wrap": false}}]},
    {"name": "Ring", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [120, 120]}},
      {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360",
          "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 1.5,
          "sprite": "ui/ring.png", "raycastTarget": false}}]},
    {"name": "Level3", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "sizeDelta": [200, 80], "anchoredPosition": [40, -40]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1], "onClick": [
          {"target": {"ref": "menu"}, "component": "LevelMenu", "method": "LoadLevel",
           "int": 3}]}}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
          "pivot": [1, 1], "sizeDelta": [80, 80], "anchoredPosition": [-40, -40]}},
      {"type": "Image"},
      {"type": "Toggle", "fields": {"isOn": false, "graphic": {"ref": "check"},
          "onValueChanged": [{"target": {"ref": "menu"}, "component": "LevelMenu",
                              "method": "ToggleSound"}]}}],
     "children": [{"name": "Check", "id": "check"}]}]}]})";

class UiScene : public testing::Test {
protected:
    // Registration comes before any load because the scene names its components by type, including
    // LevelMenu, which exists just in these tests.
    static void SetUpTestSuite() {
        registerUiTypes();
        tw::registerTypes<LevelMenu>();
    }
    void SetUp() override {
        h.writeScene("Menu", kMenu);
        ASSERT_TRUE(h.loadScene("Menu"));
    }
    // Press and release each get a frame of their own. With both before a single step, no frame
    // would see the finger down.
    void tap(tw::Vec2 at) {
        h.touch(0, at);
        h.step();
        h.lift(0);
        h.step();
    }
    tw::Harness h;
};

TEST_F(UiScene, FieldsComeFromTheSceneData) {
    auto* title = h.component<Text>("CustomCanvas/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "你伤了士兵！");
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    // "#FF0000" names no alpha and reads as opaque.
    EXPECT_EQ(title->color, tw::Color(1, 0, 0, 1));
    EXPECT_FALSE(title->wrap);
    auto* ring = h.component<Image>("CustomCanvas/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->type, ImageType::Filled);
    EXPECT_EQ(ring->fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(ring->fillClockwise);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f) << "1.5 in the file reads as full";
    // The name is compared as stored; no frame is built here, so the picture itself plays no part.
    EXPECT_EQ(ring->sprite().name, "ui/ring.png");
}

TEST_F(UiScene, AnchorsPlaceElementsAtTheScreenEdges) {
    h->setScreenSize({2560, 1440});
    buildUiFrame(h.engine(), 2560, 1440);
    const UiRect title = h.component<RectTransform>("CustomCanvas/Title")->screenRect();
    // 2560 by 1440 is twice the reference size. The title's anchors span the full width and its
    // sizeDelta adds 0, so it is 2560 wide, while the offset of 20 becomes 40 and the height of
    // 100 becomes 200.
    EXPECT_EQ(title, (UiRect{0, 40, 2560, 200}));
    const UiRect level = h.component<RectTransform>("CustomCanvas/Level3")->screenRect();
    // Anchor and pivot are both at the bottom left, so the offset of -40 lifts the button's lower
    // edge 80 pixels off the bottom. Its top is at 1440 - 80 - 160 = 1200.
    EXPECT_EQ(level, (UiRect{80, 1440 - 80 - 160, 400, 160}));
}

TEST_F(UiScene, TappingABoundButtonCallsItsMethodWithTheArgument) {
    auto* menu = h.component<LevelMenu>("Menu");
    // At 1280 by 720 the button covers x 40 to 240 and y 600 to 680, so (60, 660) falls inside it.
    tap({60, 720 - 60}); // inside Level3 at the bottom left
    EXPECT_EQ(menu->levels, std::vector<int>{3});
    tap({640, 360}); // the ring has no raycast and there is no button there
    // The list still holds the single earlier entry, so the second tap called nothing.
    EXPECT_EQ(menu->levels, std::vector<int>{3});
}

TEST_F(UiScene, TheToggleStartsFromTheSceneStateAndRunsItsHandlerOnEachChange) {
    auto* menu = h.component<LevelMenu>("Menu");
    auto* sound = h.component<Toggle>("CustomCanvas/Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isOn());
    tw::SceneObject& check = h.find("CustomCanvas/Sound")->transform().find("Check")->object();
    // The graphic follows the toggle's state, so it is already hidden after loading with "isOn"
    // false, without any handler having run.
    EXPECT_FALSE(check.activeSelf());
    EXPECT_EQ(menu->soundToggles, 0) << "loading is no change";
    // The toggle covers x 1160 to 1240 and y 600 to 680; the tap lands at (1220, 660).
    tap({1280 - 60, 720 - 60});
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(menu->soundToggles, 1);
}

// The finger that pressed "load" in one scene is still down when the next scene appears: lifting
// it over a button there must not press that button.
TEST_F(UiScene, AFingerHeldAcrossASceneLoadPressesNothingInTheNewScene) {
    // Goes down on Level3. The same scene is loaded again, so a button with the same binding lies
    // under the finger afterwards.
    h.touch(0, {60, 720 - 60});
    h.step();
    ASSERT_TRUE(h.loadScene("Menu")) << (h.log().empty() ? "" : h.log().back().text);
    // Same finger id, moved by one pixel and still over the button, so it continues the old touch
    // and is no new press.
    h.touch(0, {61, 720 - 60});
    h.step();
    h.lift(0);
    h.step();
    // Looked up after the load, so it is the new scene's recorder that is checked.
    EXPECT_TRUE(h.component<LevelMenu>("Menu")->levels.empty());
}

} // namespace
