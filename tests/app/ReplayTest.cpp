/*
 * Records headless runs through the command line, plays them back, and checks that a faithful
 * replay ends on the same report and state hash while a changed or unsuitable one fails.
 * RecordedRun supplies the temporary folder, the record and replay steps and the comparison; a
 * test records first, because the replay file and the recorded data folder come from that step.
 * Refusals are checked by exit code, empty standard output and the words of a one-line error. The
 * ReplayRefusal cases skip the recording and build their files from an encoded Replay.
 */
#include "app/Replay.h"

#include "tests/app/RecordedRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace {

using tw::test::CliResult;
using tw::test::hashText;
using tw::test::jsonLines;
using tw::test::RecordedRun;
using tw::test::runWith;

// Binary mode keeps bytes that look like line ends as they are. The unnamed stream is closed when
// the statement ends, so the file can be read straight after the call.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Inheriting from RecordedRun lets a test call its steps directly and gives each test a temporary
// folder of its own, since gtest builds a new fixture for each one.
class LevelReplay : public testing::Test, protected RecordedRun {};

TEST_F(LevelReplay, TheAutopilotsRunOfLevelOnePlaysAgainToTheSameLineAndHash) {
    recordAndReplay(1, {"--autopilot", "--until-result"});
    expectTheSameRun();
    EXPECT_EQ(jsonLines(recorded.out)[0]["outcome"], "won") << recorded.out;
    // A whole won level has to fit in under 1024 bytes, so storing state step by step would soon
    // break this bound.
    EXPECT_LT(std::filesystem::file_size(path("r.bin")), 1024u);
}

// A replay pays what its run paid: it never plays in a folder that holds a game, which it would
// change; without --data-dir it plays in one of its own.
TEST_F(LevelReplay, PlaysOnlyInAFolderOfItsOwn) {
    record(1, {"--autopilot", "--seconds", "1"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // "recorded" is the data folder that record() has just used, so it already holds the files of
    // that run.
    const CliResult refused = replay(path("r.bin"), "recorded");
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_NE(refused.err.find("already holds a game's files"), std::string::npos) << refused.err;
    const CliResult own = runWith({"replay", path("r.bin"), "--headless"});
    EXPECT_EQ(own.code, 0) << own.err;
}

// Only a window's run has the frames to show in a window: a headless run's replay says so.
TEST_F(LevelReplay, AHeadlessRunsReplayIsNotShownInAWindow) {
    record(1, {"--autopilot", "--seconds", "1"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // The missing --headless asks for a window here, and --view alone does not make up for the
    // frames the recording lacks.
    const CliResult refused = runWith({"replay", path("r.bin"), "--view", "cinematic"});
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_NE(refused.err.find("plays with --headless"), std::string::npos) << refused.err;
}

// One recorded input changed, each way a player could have pressed otherwise.
struct ChangedEvent {
    const char* name;
    // A plain function pointer; the lambdas in the list below convert to it because they capture
    // nothing. It alters the event in place.
    void (*change)(tw::app::ReplayEvent& event);
};

class ScriptedReplay : public testing::TestWithParam<ChangedEvent>, protected RecordedRun {};

TEST_P(ScriptedReplay, KeysPlayAgainAtTheirStepsAndOneChangedEventEndsElsewhere) {
    // The script has to be on disk before the recording starts. Its last event, at 5.0, falls
    // inside the six recorded seconds, so all four reach the replay file.
    std::ofstream(path("drive.txt")) << "0.5 key up down\n3.0 key up up\n3.5 key left down\n"
                                        "5.0 key left up\n";
    recordAndReplay(1, {"--script", path("drive.txt"), "--seconds", "6"});
    expectTheSameRun();
    const auto load = tw::app::loadReplay(path("r.bin"));
    // Stops here if an event is missing, as events[2] is used next.
    ASSERT_EQ(load.replay.events.size(), 4u);

    // Works on a copy so that load.replay keeps the original hash to compare with. events[2] is
    // the press of "left" at 3.5. The copy still carries the recorded final hash and is encoded
    // afresh, so the file loads without complaint and the difference shows only once it has been
    // played.
    auto changed = load.replay;
    GetParam().change(changed.events[2]);
    writeBytes(path("changed.bin"), tw::app::encodeReplay(changed));
    const CliResult diverged = replay(path("changed.bin"), "third");
    EXPECT_NE(diverged.code, 0);
    EXPECT_NE(diverged.err.find("diverged from the recorded run"), std::string::npos)
        << diverged.err;
    // A diverged replay still plays to its end and prints both its lines, the report and the hash;
    // the failure is told by the exit code and the error text.
    const auto lines = jsonLines(diverged.out);
    ASSERT_EQ(lines.size(), 2u) << diverged.out;
    EXPECT_NE(lines[1]["state_hash"], hashText(load.replay.finalHash));
}

INSTANTIATE_TEST_SUITE_P(
    Events, ScriptedReplay,
    testing::Values(ChangedEvent{"TenStepsLater", [](tw::app::ReplayEvent& e) { e.frame += 10; }},
                    ChangedEvent{"AnotherKey",
                                 [](tw::app::ReplayEvent& e) {
                                     // The script holds key events alone, so this std::get
                                     // matches; on another kind of event it would throw.
                                     std::get<tw::app::KeyEvent>(e.action).key = "right";
                                 }}),
    [](const auto& test) { return std::string(test.param.name); });

// A build whose vehicles drive otherwise: the game's data with every vehicle template's brakes
// a newton-metre stronger.
class RetunedBuild : public testing::Test, protected RecordedRun {
protected:
    // Builds a second resource folder in which the scenes are real copies, as they are about to be
    // edited, and the assets are a link to the source tree.
    RetunedBuild() {
        const std::filesystem::path source = TARNWHEEL_SOURCE_DIR;
        std::filesystem::copy(source / "scenes", resources_.path() / "scenes",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(source / "assets", resources_.path() / "assets");
        for (const auto& file :
             std::filesystem::directory_iterator(resources_.path() / "scenes" / "templates")) {
            if (file.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(file.path());
            auto scene = nlohmann::json::parse(in);
            bool retuned = false;
            for (auto& component : scene["root"]["components"]) {
                if (component["type"] == "CarController") {
                    // Adding to the value read from the file, rather than setting a fixed one,
                    // makes the tuning differ whatever the template held.
                    auto& brake = component["fields"]["tuning"]["brakeTorque"];
                    brake = brake.get<double>() + 1.0;
                    retuned = true;
                }
            }
            // Templates without a CarController are left as they were copied.
            if (retuned) {
                std::ofstream(file.path(), std::ios::trunc) << scene.dump(2);
            }
        }
    }
    // The variable belongs to the whole process and outlives the fixture. Left set, it would send
    // later tests to a folder that is removed with resources_.
    ~RetunedBuild() override { unsetenv("TARNWHEEL_RESOURCE_DIR"); }

    void useRetunedBuild() const { setenv("TARNWHEEL_RESOURCE_DIR", resources_.path().c_str(), 1); }

private:
    tw::TempFolder resources_;
};

TEST_F(RetunedBuild, RefusesTheReplayInOneLineBeforePlayingIt) {
    record(1, {"--autopilot", "--seconds", "3"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // Must come after record(): the run is recorded with the normal data, and only the replay sees
    // the stronger brakes. Set earlier, both would agree and nothing would be refused.
    useRetunedBuild();
    const CliResult refused = replay(path("r.bin"), "retuned");
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_NE(refused.err.find("vehicle was tuned otherwise"), std::string::npos) << refused.err;
}

// Files the replay refuses, each with one line naming the file.
struct Refusal {
    const char* name;
    // Takes the bytes of a well-formed replay and returns what is written to the file, which may
    // ignore them entirely.
    std::string (*make)(const std::string& good);
    const char* says;
};

class ReplayRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefusal, InOneLine) {
    tw::TempFolder folder;
    tw::app::Replay replay;
    // This version makes even the untouched file unfit to play, which is the AnotherVersion case.
    // In the other cases the expected words must appear in spite of it, so damage and format are
    // reported for a file whose version does not match either.
    replay.header.version = "0.0.0-elsewhere";
    replay.header.level = 1;
    replay.events.push_back({12, tw::app::KeyEvent{"up", true}});
    const std::string good = tw::app::encodeReplay(replay);
    const auto file = folder.path() / "r.bin";
    writeBytes(file, GetParam().make(good));
    const auto result = runWith(
        {"replay", file.string(), "--headless", "--data-dir", (folder.path() / "data").string()});
    EXPECT_NE(result.code, 0);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // The full path must be in the message, so that the user can tell which file was refused.
    EXPECT_NE(result.err.find(file.string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayRefusal,
    testing::Values(
        Refusal{"AnotherVersion", [](const std::string& good) { return good; },
                "recorded by tarnwheel 0.0.0-elsewhere"},
        Refusal{"NotAReplay", [](const std::string&) { return std::string("hello, world\n"); },
                "not a replay file"},
        Refusal{"Truncated", [](const std::string& good) { return good.substr(0, 30); }, "damaged"},
        Refusal{"OneByteChanged",
                [](const std::string& good) {
                    std::string bad = good;
                    // Flipping a bit with XOR changes the byte whatever it held, and the length
                    // stays the same, so the damage cannot be noticed by size.
                    bad[20] ^= 0x40;
                    return bad;
                },
                "damaged"},
        Refusal{"AnotherFormat",
                [](const std::string& good) {
                    std::string bad = good;
                    // Byte 4 holds the format number: writing 9 there is reported as format 9, not
                    // as damage, although the rest of the file is unchanged.
                    bad[4] = 9;
                    return bad;
                },
                "replay format 9"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
