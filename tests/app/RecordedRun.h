#pragma once

#include "app/Replay.h"
#include "engine/harness/TempFolder.h"
#include "tests/app/CliRun.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

inline std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The state hash as `tarnwheel replay` prints it.
inline std::string hashText(std::uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// A headless run recorded to a replay file in a temporary folder, then played again into a fresh
// data folder.
class RecordedRun {
public:
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

    // Records a run of `level` with `extra` arguments, then replays it.
    void recordAndReplay(int level, const std::vector<std::string>& extra) {
        record(level, extra);
        ASSERT_EQ(recorded.code, 0) << recorded.err;
        replayed = replay(path("r.bin"), "again");
    }

    void record(int level, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {
            "run",        "--headless",     "--level",  std::to_string(level), "--seed", "7",
            "--data-dir", path("recorded"), "--record", path("r.bin")};
        args.insert(args.end(), extra.begin(), extra.end());
        recorded = runWith(args);
    }

    CliResult replay(const std::string& file, const std::string& dataDir) const {
        return runWith({"replay", file, "--headless", "--data-dir", path(dataDir)});
    }

    // The replay's report line and state-hash line, against the recorded run's line.
    void expectTheSameRun() const {
        ASSERT_EQ(replayed.code, 0) << replayed.err;
        auto original = jsonLines(recorded.out);
        auto again = jsonLines(replayed.out);
        ASSERT_EQ(original.size(), 1u) << recorded.out;
        ASSERT_EQ(again.size(), 2u) << replayed.out;
        original[0].erase("wall_seconds");
        again[0].erase("wall_seconds");
        EXPECT_EQ(again[0], original[0]);
        const auto load = tw::app::loadReplay(path("r.bin"));
        ASSERT_TRUE(load.error.empty()) << load.error;
        EXPECT_EQ(again[1]["state_hash"], hashText(load.replay.finalHash));
    }

    CliResult recorded;
    CliResult replayed;

private:
    TempFolder folder_;
};

} // namespace tw::test
