/*
 * Feeds short script texts to parseInputScript and checks the events, sections and error text that
 * come back. A good text gives an empty error and events sorted by time within their section; the
 * action is a variant, so std::get also checks the kind of event and throws if it is another. A
 * bad line gives an error that starts with its line number, and no events at all. The last test
 * takes the other way in, loadInputScript, which reads the text from a file first.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tw::app::parseInputScript;

// The key-up line for 3.0 stands before the key-down line for 0.5, so the indexes below hold only
// if the parser sorts. The comment line, the blank line and the comment after the second event add
// no events: eight lines of text give six.
TEST(InputScript, ParsesEveryEventKindInTimeOrder) {
    const auto parsed = parseInputScript("# drive a little, then pause\n"
                                         "\n"
                                         "3.0 key up up\n"
                                         "0.5  key up down   # hold the throttle\n"
                                         "4 click CustomCanvas/Panel/PauseButton\n"
                                         "5 press PauseMenuManager.Resume\n"
                                         "6 press GameOverMenuManager.LoadLevel 3\n"
                                         "7 message AdEmpty ReceiveRewardFromAndroid Reward ok\n");
    // An ASSERT here and on the size ends the test before the indexing below could reach past the
    // end of a short list.
    ASSERT_EQ(parsed.error, "");
    const auto& events = parsed.script.events;
    ASSERT_EQ(events.size(), 6u);

    EXPECT_DOUBLE_EQ(events[0].time, 0.5);
    // Line numbers count comments and blank lines too: the comment is 1, the blank 2, the 3.0
    // event 3 and the 0.5 event 4. Sorting moves the event to the front but leaves its line alone.
    EXPECT_EQ(events[0].line, 4);
    const auto& down = std::get<tw::app::KeyEvent>(events[0].action);
    EXPECT_EQ(down.key, "up");
    EXPECT_TRUE(down.down);
    EXPECT_FALSE(std::get<tw::app::KeyEvent>(events[1].action).down);

    EXPECT_EQ(std::get<tw::app::ClickEvent>(events[2].action).path,
              "CustomCanvas/Panel/PauseButton");

    const auto& resume = std::get<tw::app::PressEvent>(events[3].action);
    EXPECT_EQ(resume.component, "PauseMenuManager");
    EXPECT_EQ(resume.method, "Resume");
    EXPECT_FALSE(resume.argument.has_value());
    // The argument is an optional string, and comparing an empty optional with "3" is false, so
    // this checks both that it is there and what it holds. It stays text, not a number.
    EXPECT_EQ(std::get<tw::app::PressEvent>(events[4].action).argument, "3");

    const auto& message = std::get<tw::app::MessageEvent>(events[5].action);
    EXPECT_EQ(message.object, "AdEmpty");
    EXPECT_EQ(message.method, "ReceiveRewardFromAndroid");
    // The last part of a message keeps its space: all that follows the method name is one
    // argument.
    EXPECT_EQ(message.argument, "Reward ok");
}

TEST(InputScript, TeleportTakesAHeightOrTheGroundAndAnOptionalHeading) {
    const auto parsed = parseInputScript("1 teleport -12.5 ground 40\n2 teleport 3 7.25 -4 270\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.script.events.size(), 2u);
    const auto& ground = std::get<tw::app::TeleportEvent>(parsed.script.events[0].action);
    EXPECT_DOUBLE_EQ(ground.x, -12.5);
    // The word "ground" in place of a height leaves y empty rather than 0, so a height of zero can
    // still be told from the ground.
    EXPECT_FALSE(ground.y.has_value());
    EXPECT_DOUBLE_EQ(ground.z, 40.0);
    EXPECT_FALSE(ground.yawDegrees.has_value());
    const auto& high = std::get<tw::app::TeleportEvent>(parsed.script.events[1].action);
    EXPECT_EQ(high.y, 7.25);
    EXPECT_EQ(high.yawDegrees, 270.0);
}

TEST(InputScript, RealSecondsAfterAGameTime) {
    // "4+2.5" is kept as two values, game time 4 and a real delay of 2.5, and is not summed to
    // 6.5. The event at 3 comes first although it is written second, and has no delay.
    const auto parsed = parseInputScript("4+2.5 press PauseMenuManager.Resume\n3 key p down\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.script.events.size(), 2u);
    EXPECT_DOUBLE_EQ(parsed.script.events[0].realDelay, 0.0);
    EXPECT_DOUBLE_EQ(parsed.script.events[1].time, 4.0);
    EXPECT_DOUBLE_EQ(parsed.script.events[1].realDelay, 2.5);
}

TEST(InputScript, EqualTimesKeepFileOrder) {
    // Sorting must be stable: a and b share time 1 and stay as written, while c at time 0 moves
    // ahead of both.
    const auto parsed = parseInputScript("1 key a down\n1 key b down\n0 key c down\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.script.events.size(), 3u);
    EXPECT_EQ(std::get<tw::app::KeyEvent>(parsed.script.events[0].action).key, "c");
    EXPECT_EQ(std::get<tw::app::KeyEvent>(parsed.script.events[1].action).key, "a");
    EXPECT_EQ(std::get<tw::app::KeyEvent>(parsed.script.events[2].action).key, "b");
}

TEST(InputScript, SceneLinesSplitItIntoPartsEachInTimeOrder) {
    // Lines before the first "in" belong to section 0, whose scene name is empty. A scene line
    // opens a new section even if the last one got no events (UIScene, 2) or the name was used
    // before (Level, 1 and 3).
    const auto parsed = parseInputScript("2 key a down\n1 key b down\nin Level\n0.5 key c down\n"
                                         "in UIScene\nin Level\n3 key d down\n0 key e down\n");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.script.sections, (std::vector<std::string>{"", "Level", "UIScene", "Level"}));
    std::vector<std::pair<std::string, int>> order;
    for (const auto& event : parsed.script.events) {
        order.emplace_back(std::get<tw::app::KeyEvent>(event.action).key, event.section);
    }
    // Times are compared within a section only: c at 0.5 stays behind a at 2 because its section
    // comes later, while e at 0 passes d at 3 inside section 3.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"b", 0}, {"a", 0}, {"c", 1}, {"e", 3}, {"d", 3}}));
}

struct BadLine {
    const char* text;
    // The whole message, compared word for word, so rewording an error in the parser means
    // changing it here too.
    const char* error;
};

constexpr const char* kTeleportUsage = "line 3: expected: T teleport X Y|ground Z [YAW_DEGREES]";

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheLine) {
    const auto parsed = parseInputScript(std::string("0 key up down\n# fine so far\n") +
                                         GetParam().text + "\n9 key up up\n");
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_TRUE(parsed.script.events.empty());
}

// The times and coordinates include forms that common number parsers accept, such as "nan", "inf",
// a leading plus and a negative delay; all of these are refused here. Key names are
// case-sensitive: "up" is known, "Up" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    testing::Values(BadLine{"5", "line 3: expected a time and an event"},
                    BadLine{"soon key up down", "line 3: bad time 'soon'"},
                    BadLine{"-1 key up down", "line 3: bad time '-1'"},
                    BadLine{"nan key up down", "line 3: bad time 'nan'"},
                    BadLine{"1+ key up down", "line 3: bad time '1+'"},
                    BadLine{"+1 key up down", "line 3: bad time '+1'"},
                    BadLine{"1+-2 key up down", "line 3: bad time '1+-2'"},
                    BadLine{"1 key up", "line 3: expected: T key NAME down|up"},
                    BadLine{"1 key up sideways", "line 3: expected: T key NAME down|up"},
                    BadLine{"1 key upp down", "line 3: unknown key 'upp' (SDL key names in "
                                              "lower case: up, w, space)"},
                    BadLine{"1 key Up down", "line 3: unknown key 'Up' (SDL key names in "
                                             "lower case: up, w, space)"},
                    BadLine{"1 click", "line 3: expected: T click PATH"},
                    BadLine{"1 press Resume", "line 3: expected: T press COMPONENT.METHOD [ARG]"},
                    BadLine{"1 press .Resume", "line 3: expected: T press COMPONENT.METHOD [ARG]"},
                    BadLine{"1 message AdEmpty Reward",
                            "line 3: expected: T message OBJECT METHOD ARG"},
                    BadLine{"1 teleport 1 ground", kTeleportUsage},
                    BadLine{"1 teleport 1 sky 2", kTeleportUsage},
                    BadLine{"1 teleport x ground 2", kTeleportUsage},
                    BadLine{"1 teleport 1 ground 2 east", kTeleportUsage},
                    BadLine{"1 teleport 1 ground 2 90 extra", kTeleportUsage},
                    BadLine{"1 teleport 1 inf 2", kTeleportUsage},
                    BadLine{"1 jump high", "line 3: unknown event 'jump'"},
                    BadLine{"in", "line 3: expected: in SCENE"},
                    BadLine{"in Level now", "line 3: expected: in SCENE"}));

TEST(InputScript, MissingFileIsAnError) {
    const auto parsed = tw::app::loadInputScript("/nonexistent/tarnwheel/script.txt");
    EXPECT_NE(parsed.error.find("cannot read"), std::string::npos);
}

} // namespace
