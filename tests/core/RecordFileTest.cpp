#include "core/RecordFile.h"

#include "core/RecordCodec.h"
#include "tests/core/VectorFiles.h"
#include "tests/engine/serial/TempFolder.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tw {
namespace {

using Start = RecordFile::Start;

struct Captured {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log log;
    Captured() {
        log.setSink([this](LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines) {
            n += line.second.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

class RecordFileTest : public testing::Test {
protected:
    std::filesystem::path saveFile() const { return folder.path() / "GameState.Gd"; }

    Start load(RecordFile& file) { return file.load(record, decodePlayerData, captured.log); }

    test::TempFolder folder;
    Captured captured;
    PlayerDataSerializeable record;
};

// What may stand under the file's name at start, and how the game goes on.
struct Found {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    Start start;
    bool stays; // the thing found is still under the name afterwards
    const char* said;
};

void PrintTo(const Found& f, std::ostream* os) {
    *os << f.name;
}

class WhatIsFound : public RecordFileTest, public testing::WithParamInterface<Found> {};

TEST_P(WhatIsFound, DecidesHowTheGameGoesOn) {
    GetParam().make(saveFile());
    RecordFile file(saveFile(), "the first-run record");
    EXPECT_EQ(load(file), GetParam().start);
    EXPECT_EQ(std::filesystem::symlink_status(saveFile()).type() !=
                  std::filesystem::file_type::not_found,
              GetParam().stays);
    EXPECT_EQ(file.keeping(), GetParam().start == Start::Kept);
    if (*GetParam().said == '\0') {
        EXPECT_TRUE(captured.lines.empty());
    } else {
        EXPECT_EQ(captured.count(GetParam().said), 1) << captured.lines.size() << " lines";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WhatIsFound,
    testing::Values(
        Found{"Nothing", [](const auto&) {}, Start::FirstRun, false, ""},
        Found{"ARecord",
              [](const auto& p) { test::writeFile(p, test::vectorBytes("player-played")); },
              Start::Read, true, "Path "},
        Found{"DamagedBytes",
              [](const auto& p) {
                  test::writeFile(p, {1, 2, 3});
              },
              Start::SetAside, false, "kept as GameState.Gd.damaged,"},
        Found{"TooLong",
              [](const auto& p) {
                  test::writeFile(p, {});
                  std::filesystem::resize_file(p, kMaxSaveFileBytes + 1);
              },
              Start::SetAside, false, "bytes long, more than the"},
        Found{"AFolder", [](const auto& p) { std::filesystem::create_directory(p); }, Start::Kept,
              true, "is not a regular file); playing from the first-run record"},
        Found{"ALinkToNothing",
              [](const auto& p) { std::filesystem::create_symlink(p.string() + ".gone", p); },
              Start::Kept, true, "cannot open"}),
    [](const auto& p) { return std::string(p.param.name); });

// A pipe under the name would stall a reader that opens before it looks. Should the open block,
// a writer that keeps trying lets it through, so the test fails instead of hanging.
TEST_F(RecordFileTest, APipeIsKeptWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(saveFile().c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> unblocked{false};
    // The writer only comes after a grace time: the load opens and closes the pipe for a moment
    // without waiting, and a writer arriving in that moment would be no sign of a wait. A load
    // that does wait on a writer is freed by it, so the test ends either way.
    std::thread writer([&] {
        for (int i = 0; i < 20 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        while (!done) {
            const int fd = ::open(saveFile().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                unblocked = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    RecordFile file(saveFile(), "the first-run record");
    const Start start = load(file);
    done = true;
    writer.join();
    EXPECT_FALSE(unblocked);
    EXPECT_EQ(start, Start::Kept);
    EXPECT_EQ(std::filesystem::status(saveFile()).type(), std::filesystem::file_type::fifo);
}

TEST_F(RecordFileTest, AKeptFileIsNeverSavedOverAndTheRefusalIsSaidOnce) {
    std::filesystem::create_directory(saveFile());
    RecordFile file(saveFile(), "the first-run record");
    ASSERT_EQ(load(file), Start::Kept);
    const std::vector<std::uint8_t> bytes = encodeRecord(PlayerDataSerializeable{});
    EXPECT_FALSE(file.save(bytes, captured.log));
    EXPECT_FALSE(file.save(bytes, captured.log));
    EXPECT_TRUE(std::filesystem::is_directory(saveFile()));
    EXPECT_EQ(captured.count("GameState.Gd not saved: the file found at start is kept"), 1);
}

TEST_F(RecordFileTest, EveryDamagedCopyIsKept) {
    RecordFile file(saveFile(), "the first-run record");
    for (std::uint8_t n = 0; n < 3; ++n) {
        test::writeFile(saveFile(), {n});
        ASSERT_EQ(load(file), Start::SetAside);
    }
    EXPECT_EQ(test::readFile(file.damagedPath(0)), std::vector<std::uint8_t>{0});
    EXPECT_EQ(test::readFile(file.damagedPath(1)), std::vector<std::uint8_t>{1});
    EXPECT_EQ(test::readFile(file.damagedPath(2)), std::vector<std::uint8_t>{2});
    EXPECT_EQ(file.damagedPath(2).filename(), "GameState.Gd.damaged.2");
}

// A game killed in the middle of a save leaves its temporary file; the next start clears those of
// this file's own naming and nothing else.
TEST_F(RecordFileTest, TemporariesOfACutShortSaveAreRemovedAtStart) {
    for (const char* name : {".GameState.Gd.a1B2c3", ".GameState.Gd.zzzzzz"}) {
        test::writeFile(folder.path() / name, {1});
    }
    const std::vector<std::string> others = {".GameState.Gd.short", ".Promodata.Gd.a1B2c3",
                                             "GameState.Gd.a1B2c3", ".GameState.Gd.a1B2c3d"};
    for (const std::string& name : others) {
        test::writeFile(folder.path() / name, {1});
    }
    std::filesystem::create_directory(folder.path() / ".GameState.Gd.Folder");
    RecordFile file(saveFile(), "the first-run record");
    EXPECT_EQ(load(file), Start::FirstRun);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / ".GameState.Gd.a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / ".GameState.Gd.zzzzzz"));
    for (const std::string& name : others) {
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / ".GameState.Gd.Folder"));
}

TEST_F(RecordFileTest, AFailedSaveIsReportedWithTheLogSwitchedOff) {
    test::writeFile(folder.path() / "plain", {});
    RecordFile file(folder.path() / "plain" / "GameState.Gd", "the first-run record");
    Log::setEnabled(false);
    const bool saved = file.save(encodeRecord(PlayerDataSerializeable{}), captured.log);
    Log::setEnabled(true);
    EXPECT_FALSE(saved);
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].first, LogLevel::Error);
    EXPECT_EQ(captured.lines[0].second.rfind("GameState.Gd not saved (cannot ", 0), 0u);
}

} // namespace
} // namespace tw
