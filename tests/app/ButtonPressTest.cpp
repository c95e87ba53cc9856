/*
 * Checks that a button can be pressed by what it is bound to (component, method and optional
 * argument) or by its path in the tree, and that both ways refuse a button that is switched off.
 * The fixture holds an engine with a canvas and a Menu component whose methods record their calls,
 * and button() hangs a button below the canvas with one binding to that Menu. The tests judge by
 * the returned bool together with the recorded calls.
 */
#include "app/ButtonPress.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tw::app::clickAt;
using tw::app::pressBound;

// Records what the buttons' bindings call.
class Menu : public tw::Component {
    TW_COMPONENT(Menu)
public:
    // The bindings name their method as text, so these names must match the ones the tests pass to
    // button() and pressBound().
    static void describe(tw::TypeBuilder<Menu>& t) {
        t.method("Resume", &Menu::resume).method("LoadLevel", &Menu::loadLevel);
    }
    void resume() { calls.push_back("Resume"); }
    // The level goes into the record so that two LoadLevel buttons can be told apart: loadLevel(3)
    // adds "LoadLevel 3".
    void loadLevel(int level) { calls.push_back("LoadLevel " + std::to_string(level)); }
    std::vector<std::string> calls;
};

class ButtonPressFixture : public testing::Test {
protected:
    ButtonPressFixture() : canvas_(engine_.createObject("CustomCanvas")), menu_(addMenu(engine_)) {
        canvas_.addComponent<tw::ui::Canvas>();
    }

    // Bindings find their receiver's class by its scene-data name.
    static Menu& addMenu(tw::Engine& engine) {
        // Runs from the constructor's initialiser list, so the class is registered before any
        // binding has to look it up.
        tw::registerTypes<Menu>();
        return engine.createObject("Menu").addComponent<Menu>();
    }

    // Puts a button at a slash-separated path below the canvas, creating parents as needed. For
    // "Panel/Pause/ResumeButton" the loop descends into Panel and then Pause, and what is left,
    // ResumeButton, gets the Button.
    tw::ui::Button& button(const std::string& path, const std::string& method,
                           tw::Argument argument = {}) {
        tw::SceneObject* parent = &canvas_;
        std::string rest = path;
        for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
            // An existing child is reused, so "Result/Level2" and "Result/Level3" become siblings
            // under one Result.
            parent = &child(*parent, rest.substr(0, slash));
            rest = rest.substr(slash + 1);
        }
        auto& b = child(*parent, rest).addComponent<tw::ui::Button>();
        tw::MethodCall call;
        call.target = tw::Handle<tw::SceneObject>(menu_.object());
        call.component = "Menu";
        call.method = method;
        call.argument = std::move(argument);
        b.onClick.push_back(std::move(call));
        return b;
    }

    // Searches direct children only; the same name deeper in the tree does not count.
    tw::SceneObject& child(tw::SceneObject& parent, const std::string& name) {
        for (tw::Transform* c : parent.transform().children()) {
            if (c->object().name() == name) {
                return c->object();
            }
        }
        auto& object = engine_.createObject(name);
        object.transform().setParent(&parent.transform());
        return object;
    }

    // Declared first because members are initialised in this order, and the two references below
    // refer to objects that engine_ creates.
    tw::Engine engine_;
    tw::SceneObject& canvas_;
    Menu& menu_;
};

TEST_F(ButtonPressFixture, PressFindsTheButtonByItsBinding) {
    button("Panel/Pause/ResumeButton", "Resume");
    button("Result/Level2", "LoadLevel", 2);
    button("Result/Level3", "LoadLevel", 3);

    // The argument is asked for as text although the button holds the number 3; Level2 has the
    // same method and must be passed over.
    EXPECT_TRUE(pressBound(engine_, "Menu", "LoadLevel", std::string("3")));
    EXPECT_TRUE(pressBound(engine_, "Menu", "Resume", std::nullopt));
    // Without an argument the first matching button in tree order is pressed.
    EXPECT_TRUE(pressBound(engine_, "Menu", "LoadLevel", std::nullopt));
    EXPECT_EQ(menu_.calls, (std::vector<std::string>{"LoadLevel 3", "Resume", "LoadLevel 2"}));
}

// One way to make a working button unpressable. The change is applied after button() has built it,
// so nothing else differs.
struct Unpressable {
    const char* name;
    std::function<void(tw::ui::Button&)> change;
};

class ButtonPressRefusal : public ButtonPressFixture,
                           public testing::WithParamInterface<Unpressable> {};

TEST_P(ButtonPressRefusal, NeitherPressNorClickReachesIt) {
    auto& resume = button("Panel/ResumeButton", "Resume");
    GetParam().change(resume);
    EXPECT_FALSE(pressBound(engine_, "Menu", "Resume", std::nullopt));
    EXPECT_FALSE(clickAt(engine_, "CustomCanvas/Panel/ResumeButton"));
    EXPECT_TRUE(menu_.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPressRefusal,
    testing::Values(Unpressable{"inactive_parent",
                                [](tw::ui::Button& b) {
                                    // Switches off Panel and leaves the button itself active, so
                                    // the refusal has to come from the parent's state.
                                    b.object().transform().parent()->object().setActive(false);
                                }},
                    Unpressable{"not_interactable",
                                [](tw::ui::Button& b) { b.setInteractable(false); }},
                    Unpressable{"disabled", [](tw::ui::Button& b) { b.setEnabled(false); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Each call misses in one way: argument 4 where 2 is bound, a method no button calls, another
// component name, and a path with no object.
TEST_F(ButtonPressFixture, WrongArgumentOrNameFindsNothing) {
    button("Result/Level2", "LoadLevel", 2);
    EXPECT_FALSE(pressBound(engine_, "Menu", "LoadLevel", std::string("4")));
    EXPECT_FALSE(pressBound(engine_, "Menu", "Quit", std::nullopt));
    EXPECT_FALSE(pressBound(engine_, "Other", "LoadLevel", std::nullopt));
    EXPECT_FALSE(clickAt(engine_, "CustomCanvas/Result/Missing"));
    EXPECT_TRUE(menu_.calls.empty());
}

TEST_F(ButtonPressFixture, ClickPressesTheButtonAtThePath) {
    button("Panel/ResumeButton", "Resume");
    // This path begins with the canvas's own name, while the one given to button() is relative to
    // the canvas.
    EXPECT_TRUE(clickAt(engine_, "CustomCanvas/Panel/ResumeButton"));
    EXPECT_EQ(menu_.calls, std::vector<std::string>{"Resume"});
}

} // namespace
