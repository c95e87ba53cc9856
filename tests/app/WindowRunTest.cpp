#include "app/WindowRecording.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelRun.h"
#include "tests/app/RecordedRun.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using tw::Vec2;

// The mission panel's start button, where a finger would touch it.
std::optional<Vec2> startButton(tw::Engine& engine) {
    engine.part<tw::ui::UiSystem>().buildDrawList(1280, 720);
    for (tw::ui::Button* button : engine.findObjectsOfType<tw::ui::Button>()) {
        for (const tw::MethodCall& call : button->onClick) {
            const auto* rect = button->object().getComponent<tw::ui::RectTransform>();
            if (call.method == "StartGame" && rect != nullptr) {
                const tw::ui::UiRect& r = rect->screenRect();
                return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            }
        }
    }
    return std::nullopt;
}

// A player's three minutes of level 1 in a window, frames of uneven length: a touch on start,
// then the gas with some steering, and the mouse wandering for ten seconds a minute. The recording
// plays
// again headless to the same state, and its file stays small.
TEST(WindowRun, ThreeMinutesPlayAgainFrameForFrameFromAReplayWellUnder100KB) {
    tw::test::RecordedRun files;
    tw::app::GameSetup setup;
    setup.level = 1;
    setup.dataDir = files.path("window");
    setup.seed = 11;
    std::string error;
    auto engine = tw::app::makeGameEngine(setup, false, error);
    ASSERT_NE(engine, nullptr) << error;
    tw::app::Replay replay;
    {
        tw::app::WindowRecording recording(*engine, setup, tw::app::gameHooks());
        ASSERT_TRUE(tw::app::startGame(*engine, setup));
        recording.started();
        constexpr std::array<double, 5> kFrameLengths = {0.0164, 0.0171, 0.0169, 0.0333, 0.0158};
        tw::Input& input = engine->input();
        for (int frame = 0; frame < 180 * 60; ++frame) {
            if (frame % 3600 < 600) {
                input.setMousePosition(Vec2(300.0f + static_cast<float>(frame % 400), 200.0f));
            }
            if (frame == 30) {
                const auto start = startButton(*engine);
                ASSERT_TRUE(start.has_value());
                input.touchAt(0, *start);
            } else if (frame == 32) {
                input.liftTouch(0);
            } else if (frame == 300) {
                input.pressKey("up");
            } else if (frame % 600 == 400) {
                input.pressKey("left");
            } else if (frame % 600 == 460) {
                input.releaseKey("left");
            }
            recording.frame(kFrameLengths[static_cast<std::size_t>(frame) % kFrameLengths.size()]);
        }
        EXPECT_GT(tw::level::distanceTravelled(*engine), 100.0);
        replay = recording.finish();
    }
    engine.reset();
    const std::string file = files.path("window.twrp");
    ASSERT_EQ(tw::app::saveReplay(file, replay), "");
    EXPECT_LT(std::filesystem::file_size(file), 100u * 1024u / 4u);

    const tw::test::CliResult again = files.replay(file, "again");
    ASSERT_EQ(again.code, 0) << again.err;
    const auto lines = tw::test::jsonLines(again.out);
    ASSERT_EQ(lines.size(), 2u) << again.out;
    EXPECT_EQ(lines[1]["state_hash"], tw::test::hashText(replay.finalHash));
    EXPECT_EQ(lines[0]["frames"], 180 * 60);
}

} // namespace
