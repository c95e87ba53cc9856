#include "engine/render/Image.h"
#include "tests/app/RecordedRun.h"
#include "tests/app/WindowRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Four seconds of a window's run shown again in a window from the orbit camera: the viewer's
// camera leaves the run as it was, and the picture at its end is written.
TEST(ReplayWindow, ShowsTheRunAsRecordedAndWritesItsLastPicture) {
    tw::test::RecordedRun files;
    tw::app::GameSetup setup;
    setup.level = 1;
    setup.dataDir = files.path("window");
    setup.seed = 3;
    const tw::app::Replay replay =
        tw::test::recordWindowRun(setup, 240, [](tw::Input& input, int frame) {
            if (frame == 120) {
                input.pressKey("up");
            }
        });
    const std::string file = files.path("window.twrp");
    ASSERT_EQ(tw::app::saveReplay(file, replay), "");
    const std::string shot = files.path("shot.png");
    const tw::test::CliResult shown =
        tw::test::runWith({"replay", file, "--view", "orbit", "--speed", "4", "--shot", shot,
                           "--shot-at", "100", "--data-dir", files.path("shown")});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.err.find("the run ended as it was recorded"), std::string::npos) << shown.err;
    tw::render::Image image;
    std::string error;
    ASSERT_TRUE(tw::render::loadPng(shot, image, error)) << error;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
}

} // namespace
