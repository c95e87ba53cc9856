/*
 * Runs the screenshot command through runCli and judges it by its exit code, its messages and the
 * pixels of the PNG it writes. The fixture tests point the program at a small resource folder of
 * their own through an environment variable, while the two tests outside the fixture leave that
 * variable alone and use the game's own scenes. Pixel checks use ranges rather than exact colours,
 * so shading may vary a little.
 */
#include "../../engine/render/ScreenTestScene.h"
#include "app/Cli.h"
#include "engine/harness/TempFolder.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Makes the parent folders first, since ofstream does not create them. The temporary stream closes
// at the end of its statement, so the text is written out before the function returns.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Gives each test a fresh resource folder and data folder. The destructor body clears the variable
// before the folder members are destroyed, so it does not outlive the folder it names.
class ScreenshotCli : public testing::Test {
protected:
    ScreenshotCli() {
        writeFile(resources_.path() / "scenes" / "scenes.json",
                  R"({"scenes": ["UIScene", "ScreenTest"]})");
        writeFile(resources_.path() / "scenes" / "UIScene.json", R"({"objects": []})");
        writeFile(resources_.path() / "scenes" / "ScreenTest.json",
                  tw::render::testing::kScreenTestScene);
        // Links the source tree's templates into the folder, so that scenes here can use the real
        // ones without a copy.
        std::filesystem::create_directory_symlink(std::filesystem::path(TARNWHEEL_SOURCE_DIR) /
                                                      "scenes" / "templates",
                                                  resources_.path() / "scenes" / "templates");
        setenv("TARNWHEEL_RESOURCE_DIR", resources_.path().c_str(), 1);
    }
    ~ScreenshotCli() override { unsetenv("TARNWHEEL_RESOURCE_DIR"); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"tarnwheel", "screenshot", "--data-dir", data_.path().string()});
        std::vector<const char*> argv;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        // Emptied on each call, so a test that runs the command twice sees only the last run's
        // text.
        out_.str({});
        err_.str({});
        return tw::app::runCli(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string shot() const { return (data_.path() / "shot.png").string(); }

    tw::TempFolder resources_;
    tw::TempFolder data_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScreenshotCli, RendersTheNamedSceneAtTheAskedSize) {
    ASSERT_EQ(
        run({"--out", shot(), "--scene", "ScreenTest", "--size", "320x180", "--seconds", "0.2"}),
        tw::app::kExitOk)
        << err_.str();
    EXPECT_NE(out_.str().find("320x180"), std::string::npos);
    tw::render::Image image;
    std::string error;
    ASSERT_TRUE(tw::render::loadPng(shot(), image, error)) << error;
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 180);
    const auto box = image.pixel(160, 100);
    EXPECT_GT(box[0], 60);
    EXPECT_LT(box[1], 30) << "the red box in the middle";
}

// One failing command line. what becomes the end of the test's name, so it must be unique and hold
// only letters, digits and underscores; message is a part of the expected error text.
struct BadRun {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
};

class ScreenshotCliErrors : public ScreenshotCli, public testing::WithParamInterface<BadRun> {};

TEST_P(ScreenshotCliErrors, FailWithOneLineAndNoPicture) {
    std::vector<std::string> args = GetParam().args;
    // Every case asks for a picture at shot(), so the check below that no file exists there means
    // something.
    args.insert(args.begin(), {"--out", shot()});
    EXPECT_EQ(run(args), GetParam().exitCode);
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(shot()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotCliErrors,
    testing::Values(
        BadRun{"zero_width", {"--size", "0x10"}, tw::app::kExitBadUsage, "sides of 1 to 16384"},
        BadRun{"huge", {"--size", "99999999999x10"}, tw::app::kExitBadUsage, "sides of 1 to 16384"},
        BadRun{"unknown_scene", {"--scene", "Nowhere"}, tw::app::kExitFailure, "Nowhere"}),
    [](const auto& p) { return std::string(p.param.what); });

} // namespace

// Nothing of the world shows between a HUD panel and its text: on level 13 one second in, the
// first checkpoint's marker stands right behind the clock.
TEST(ScreenshotGame, TheClockPanelHidesTheWorldBehindIt) {
    // Without the fixture's resource folder, this loads the real level.
    tw::TempFolder data;
    const std::string out = (data.path() / "level13.png").string();
    const std::vector<std::string> args = {
        "tarnwheel", "screenshot", "--data-dir", data.path().string(), "--level", "13", "--seconds",
        "1",         "--out",      out};
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream sink;
    ASSERT_EQ(tw::app::runCli(static_cast<int>(argv.size()), argv.data(), sink, sink),
              tw::app::kExitOk)
        << sink.str();
    tw::render::Image image;
    std::string error;
    ASSERT_TRUE(tw::render::loadPng(out, image, error)) << error;
    // The panel is 250 by 64 at the top centre; its text is white on near-black, so every pixel
    // inside is a grey.
    for (int y = 12; y < 68; ++y) {
        // Covers 240 by 56 pixels, a little less than the panel, to keep off its edges.
        for (int x = 520; x < 760; ++x) {
            const auto p = image.pixel(x, y);
            // The gap between the strongest and weakest channel: a grey of 90, 90, 90 gives 0,
            // while 40, 60, 50 gives 20 and fails.
            const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            ASSERT_LE(spread, 12) << "colour at " << x << ", " << y;
        }
    }
}

// The game's own menu scene, driven by a script into the mode choice before the picture.
TEST(ScreenshotScript, PressesItsWayToTheMenuItShows) {
    tw::TempFolder data;
    const auto out = (data.path() / "mode.png").string();
    const auto script =
        (std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "docs" / "menus" / "mode.script").string();
    // The null slots 3, 11 and 13 are the values of --data-dir, --script and --out, filled in
    // below from strings that outlive the call. Adding or moving an argument shifts these indexes.
    std::vector<const char*> argv{"tarnwheel", "screenshot", "--data-dir", nullptr,     "--scene",
                                  "UIScene",   "--size",     "640x360",    "--seconds", "1",
                                  "--script",  nullptr,      "--out",      nullptr};
    const std::string dataDir = data.path().string();
    argv[3] = dataDir.c_str();
    argv[11] = script.c_str();
    argv[13] = out.c_str();
    std::ostringstream stdoutText;
    std::ostringstream stderrText;
    ASSERT_EQ(tw::app::runCli(static_cast<int>(argv.size()), argv.data(), stdoutText, stderrText),
              tw::app::kExitOk)
        << stderrText.str();
    tw::render::Image image;
    std::string error;
    ASSERT_TRUE(tw::render::loadPng(out, image, error)) << error;
    // The level mode's card, army green, stands where the start menu shows its title.
    const auto card = image.pixel(140, 160);
    EXPECT_GT(card[1], card[0]);
    // Green must lead blue by more than 20, which no grey does; 80, 100, 60 would pass all three
    // checks.
    EXPECT_GT(card[1], card[2] + 20);
    EXPECT_LT(card[1], 140);
}

TEST_F(ScreenshotCli, AScriptLineThatFindsNoButtonFailsNamingIt) {
    const auto script = data_.path() / "bad.script";
    // The press is due at second 0 in a scene without that button; the message counts script lines
    // from 1.
    writeFile(script, "0 press MainMenuManager.StartMenuDrive\n");
    EXPECT_EQ(run({"--out", shot(), "--scene", "ScreenTest", "--script", script.string()}),
              tw::app::kExitFailure);
    EXPECT_NE(err_.str().find("line 1: no button on screen calls MainMenuManager.StartMenuDrive"),
              std::string::npos)
        << err_.str();
}
