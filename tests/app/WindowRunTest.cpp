#include "tests/app/WindowRun.h"

#include "level/LevelRun.h"
#include "tests/app/RecordedRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using tw::Vec2;

// A player's three minutes of level 1 in a window, frames of uneven length: a touch on start,
// then the gas with some steering, and the mouse wandering for ten seconds a minute. The recording
// plays again headless to the same state, and its file stays small.
TEST(WindowRun, ThreeMinutesPlayAgainFrameForFrameFromAReplayWellUnder100KB) {
    tw::test::RecordedRun files;
    tw::app::GameSetup setup;
    setup.level = 1;
    setup.dataDir = files.path("window");
    setup.seed = 11;
    const tw::app::Replay replay = tw::test::recordWindowRun(
        setup, 180 * 60,
        [](tw::Input& input, int frame) {
            if (frame % 3600 < 600) {
                input.setMousePosition(Vec2(300.0f + static_cast<float>(frame % 400), 200.0f));
            }
            if (frame == 300) {
                input.pressKey("up");
            } else if (frame % 600 == 400) {
                input.pressKey("left");
            } else if (frame % 600 == 460) {
                input.releaseKey("left");
            }
        },
        [](tw::Engine& engine) { EXPECT_GT(tw::level::distanceTravelled(engine), 100.0); });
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
