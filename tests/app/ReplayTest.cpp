#include "app/Replay.h"

#include "app/Cli.h"
#include "engine/harness/TempFolder.h"
#include "tests/app/CliRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tw::test::CliResult;
using tw::test::runWith;

std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class LevelReplay : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

    // Records a run of level 1 with `extra` arguments, then replays it into a fresh data folder.
    void recordAndReplay(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"run",      "--headless", "--level",    "1",
                                         "--seed",   "7",          "--data-dir", path("recorded"),
                                         "--record", path("r.bin")};
        args.insert(args.end(), extra.begin(), extra.end());
        recorded_ = runWith(args);
        ASSERT_EQ(recorded_.code, 0) << recorded_.err;
        replayed_ = runWith({"replay", path("r.bin"), "--headless", "--data-dir", path("again")});
    }

    // The replay's report line and state-hash line, against the recorded run's line.
    void expectTheSameRun() const {
        ASSERT_EQ(replayed_.code, 0) << replayed_.err;
        auto original = jsonLines(recorded_.out);
        auto again = jsonLines(replayed_.out);
        ASSERT_EQ(original.size(), 1u) << recorded_.out;
        ASSERT_EQ(again.size(), 2u) << replayed_.out;
        original[0].erase("wall_seconds");
        again[0].erase("wall_seconds");
        EXPECT_EQ(again[0], original[0]);
        const auto load = tw::app::loadReplay(path("r.bin"));
        ASSERT_TRUE(load.error.empty()) << load.error;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(load.replay.finalHash));
        EXPECT_EQ(again[1]["state_hash"], hex);
    }

    tw::TempFolder folder_;
    CliResult recorded_;
    CliResult replayed_;
};

TEST_F(LevelReplay, TheAutopilotsRunOfLevelOnePlaysAgainToTheSameLineAndHash) {
    recordAndReplay({"--autopilot", "--until-result"});
    expectTheSameRun();
    EXPECT_EQ(jsonLines(recorded_.out)[0]["outcome"], "won") << recorded_.out;
    EXPECT_LT(std::filesystem::file_size(path("r.bin")), 1024u);
}

TEST_F(LevelReplay, ScriptedKeysArePlayedAgainAtTheirSteps) {
    std::ofstream(path("drive.txt")) << "0.5 key up down\n3.0 key up up\n3.5 key left down\n"
                                        "5.0 key left up\n";
    recordAndReplay({"--script", path("drive.txt"), "--seconds", "6"});
    expectTheSameRun();
    const auto load = tw::app::loadReplay(path("r.bin"));
    ASSERT_EQ(load.replay.events.size(), 4u);

    // The gas let go ten steps later is another run, and the replay says it ended elsewhere.
    auto changed = load.replay;
    changed.events[1].frame += 10;
    writeBytes(path("changed.bin"), tw::app::encodeReplay(changed));
    const auto diverged =
        runWith({"replay", path("changed.bin"), "--headless", "--data-dir", path("third")});
    EXPECT_NE(diverged.code, 0);
    EXPECT_NE(diverged.err.find("diverged from the recorded run"), std::string::npos)
        << diverged.err;
}

// Files the replay refuses, each with one line naming the file.
struct Refusal {
    const char* name;
    std::string (*make)(const std::string& good);
    const char* says;
};

class ReplayRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefusal, InOneLine) {
    tw::TempFolder folder;
    tw::app::Replay replay;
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
                    bad[20] ^= 0x40;
                    return bad;
                },
                "damaged"},
        Refusal{"AnotherFormat",
                [](const std::string& good) {
                    std::string bad = good;
                    bad[4] = 9;
                    return bad;
                },
                "replay format 9"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
