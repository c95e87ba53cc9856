/*
 * Checks what is kept of finished runs and that a window's replay survives being written and read.
 * The first tests call keepReplay on a temporary folder and look at the file names and best times
 * left there; the later ones send a Replay through encodeReplay and decodeReplay in memory.
 * runWinning builds the replay they all start from, and the wins in its header are what decides
 * which best-level files are written.
 */
#include "app/Replay.h"
#include "app/WindowRecording.h"
#include "engine/harness/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using tw::InputFeed;
using Kind = tw::InputFeed::Kind;

// The smallest replay these tests need: marked as a window's run, with two frames, and with wins
// given as pairs of level and seconds.
tw::app::Replay runWinning(std::vector<tw::app::ReplayWin> wins) {
    tw::app::Replay replay;
    replay.header.version = "test";
    replay.header.window = true;
    replay.header.wins = std::move(wins);
    replay.frameMillis = {16, 17};
    return replay;
}

// directory_iterator gives entries in no set order; a set makes the comparison independent of it
// and also shows up any file that should not be there.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Gives nothing both for a file that does not load and for one without a win on that level, so
// comparing the result with a number fails in either case.
std::optional<double> bestOf(const std::filesystem::path& file, int level) {
    const auto load = tw::app::loadReplay(file);
    if (!load.error.empty()) {
        return std::nullopt;
    }
    for (const auto& win : load.replay.header.wins) {
        if (win.level == level) {
            return win.seconds;
        }
    }
    return std::nullopt;
}

TEST(KeptReplays, TheLastTwentyRunsAndTheFastestWinOfEachLevel) {
    tw::TempFolder folder;
    const auto replays = folder.path() / "replays";
    ASSERT_EQ(tw::app::keepReplay(replays, runWinning({{3, 80.0}})), "");
    ASSERT_EQ(tw::app::keepReplay(replays, runWinning({{3, 95.0}, {4, 70.0}})), "");
    ASSERT_EQ(tw::app::keepReplay(replays, runWinning({{3, 60.5}})), "");
    // The three winning runs take numbers 1 to 3 and these twenty take 4 to 23, which pushes the
    // winners out of the last twenty. Their times must therefore live on in the best-level files
    // alone. For level 3, 95.0 does not replace 80.0 but 60.5 does; level 4 keeps the 70.0 of run
    // 2.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(tw::app::keepReplay(replays, runWinning({})), "");
    }
    std::set<std::string> expected = {"best-level-3.twrp", "best-level-4.twrp"};
    for (int run = 4; run <= 23; ++run) {
        expected.insert("run-" + std::to_string(run) + ".twrp");
    }
    EXPECT_EQ(namesIn(replays), expected);
    EXPECT_EQ(bestOf(replays / "best-level-3.twrp", 3), 60.5);
    EXPECT_EQ(bestOf(replays / "best-level-4.twrp", 4), 70.0);
}

TEST(KeptReplays, ADamagedBestIsReplacedByTheNextWin) {
    tw::TempFolder folder;
    const auto replays = folder.path() / "replays";
    std::filesystem::create_directories(replays);
    // The unnamed stream closes at the end of this statement, so the damaged file is complete on
    // disk before keepReplay looks at it. As no time can be read from it, even a slow 99.0 must
    // take its place.
    std::ofstream(replays / "best-level-2.twrp") << "not a replay";
    ASSERT_EQ(tw::app::keepReplay(replays, runWinning({{2, 99.0}})), "");
    EXPECT_EQ(bestOf(replays / "best-level-2.twrp", 2), 99.0);
}

// Everything a window's run records comes back from the file as it went in.
TEST(WindowReplayFile, KeepsInputsSizesFramesFilesAndWins) {
    tw::app::Replay replay = runWinning({{5, 41.25}});
    // The length 7 is given because the content starts with a zero byte; without it the string
    // would be built empty. Start files must come back as raw bytes, not as text.
    replay.header.startFiles = {{"GameState.Gd", std::string("\0\1\2save", 7)},
                                {"Promodata.Gd", "p"}};
    // Positions repeat for the same pointer or finger with both rising and falling, fractional and
    // negative values, so a format that loses sign or fraction would fail the comparison below.
    const std::vector<InputFeed> feeds = {
        {Kind::PressKey, "up", 0, tw::Vec3(0.0f)},
        {Kind::MousePosition, "", 0, tw::Vec3(640.0f, 360.0f, 0.0f)},
        {Kind::MousePosition, "", 0, tw::Vec3(630.0f, 365.0f, 0.0f)},
        {Kind::TouchAt, "", 2, tw::Vec3(10.25f, -3.0f, 0.0f)},
        {Kind::TouchAt, "", 2, tw::Vec3(11.0f, -3.0f, 0.0f)},
        {Kind::LiftTouch, "", 2, tw::Vec3(0.0f)},
        {Kind::PressMouseButton, "", 1, tw::Vec3(0.0f)},
        {Kind::AddAxis, "Mouse ScrollWheel", 0, tw::Vec3(0.1f, 0.0f, 0.0f)},
        {Kind::Acceleration, "", 0, tw::Vec3(0.1f, -0.9f, 0.2f)},
        {Kind::GamepadAxis, "leftx", 0, tw::Vec3(-0.5f, 0.0f, 0.0f)},
        {Kind::PressGamepadButton, "a", 0, tw::Vec3(0.0f)},
        {Kind::ReleaseGamepadButton, "a", 0, tw::Vec3(0.0f)},
        {Kind::ClearGamepad, "", 0, tw::Vec3(0.0f)},
        {Kind::ReleaseKey, "up", 0, tw::Vec3(0.0f)},
    };
    std::int64_t frame = 0;
    for (const InputFeed& feed : feeds) {
        // Inputs land on frames 0, 3, 6 and so on, which leaves frames without input between them.
        replay.feeds.push_back({frame, feed});
        frame += 3;
    }
    replay.resizes = {{0, 1280, 720}, {5, 1920, 1080}};
    // Frame lengths need not be even: a frame of 0 ms and one of a full second must both come back
    // unchanged.
    replay.frameMillis = {16, 17, 17, 333, 0, 1000};
    replay.finalHash = 0x1234;
    const auto load = tw::app::decodeReplay(tw::app::encodeReplay(replay));
    ASSERT_EQ(load.error, "");
    const tw::app::Replay& back = load.replay;
    EXPECT_EQ(back.header.startFiles, replay.header.startFiles);
    EXPECT_EQ(back.header.wins, replay.header.wins);
    EXPECT_TRUE(back.header.window);
    // Sizes must agree before the loop indexes both lists; the index printed on failure tells
    // which input was changed on the way.
    ASSERT_EQ(back.feeds.size(), replay.feeds.size());
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        EXPECT_EQ(back.feeds[i].frame, replay.feeds[i].frame) << i;
        EXPECT_EQ(back.feeds[i].feed, replay.feeds[i].feed) << i;
    }
    ASSERT_EQ(back.resizes.size(), 2u);
    EXPECT_EQ(back.resizes[1].frame, 5);
    EXPECT_EQ(back.resizes[1].width, 1920);
    EXPECT_EQ(back.resizes[1].height, 1080);
    EXPECT_EQ(back.frameMillis, replay.frameMillis);
    EXPECT_EQ(back.finalHash, 0x1234u);
}

// A start file that would land outside the folder the replay plays in.
TEST(WindowReplayFile, AStartFileNamedAsAPathIsRefused) {
    // The names climb out of the folder, go down into another, stand for the parent folder, or are
    // empty. The check is on reading: encoding takes the name as given, and decodeReplay has to
    // answer with an error.
    for (const char* name : {"../GameState.Gd", "a/b", "..", ""}) {
        tw::app::Replay replay = runWinning({});
        replay.header.startFiles = {{name, "x"}};
        EXPECT_NE(tw::app::decodeReplay(tw::app::encodeReplay(replay)).error, "") << name;
    }
}

} // namespace
