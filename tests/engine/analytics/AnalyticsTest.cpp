/*
 * Sends events to the analytics part of a harness and compares what it keeps in memory with the
 * lines it appends to analytics.ndjson in the harness's data folder. Stepping the harness advances
 * the clock that stamps the events. Memory holds names and times as they came, while the file gets
 * rounded times and valid UTF-8. When the file cannot be used, events must still be kept, the
 * result must say so, and the warning must come once however many events follow.
 */
#include "engine/analytics/Analytics.h"

#include "engine/harness/Harness.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::ordered_json;
using testing::ElementsAre;
using testing::Pair;

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count. The newlines themselves are dropped.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Analytics, KeepsEventsAndWritesOneLineEachWithParametersInOrder) {
    tw::Harness h;
    tw::Analytics& analytics = h->part<tw::Analytics>();
    // Two steps of 0.25 put the first event at 0.5, and four more put the second at 1.5. A quarter
    // is exact in binary, so the times can be compared with plain equality.
    h.step(2, 0.25f);
    EXPECT_EQ(analytics.customEvent("level_start", {{"level_index", "12"}, {"b", "2"}, {"a", "1"}}),
              tw::AnalyticsResult::Ok);
    h.step(4, 0.25f);
    EXPECT_EQ(analytics.customEvent("PauseExit", {}), tw::AnalyticsResult::Ok);

    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[0].name, "level_start");
    EXPECT_THAT(analytics.events()[0].params,
                ElementsAre(Pair("level_index", "12"), Pair("b", "2"), Pair("a", "1")));
    EXPECT_EQ(analytics.events()[0].time, 0.5);
    EXPECT_EQ(analytics.events()[1].time, 1.5);

    EXPECT_EQ(analytics.filePath(), h.dataFolder() / "analytics.ndjson");
    const std::vector<std::string> lines = fileLines(analytics.filePath());
    ASSERT_EQ(lines.size(), 2u);
    // ordered_json keeps the keys in file order; the default json type would sort them and hide a
    // wrong order.
    const ordered_json first = ordered_json::parse(lines[0]);
    // Values stay texts, and the keys keep the order they were added in.
    EXPECT_EQ(first.dump(),
              R"({"event":"level_start","params":{"level_index":"12","b":"2","a":"1"},)"
              R"("time":0.5})");
    const ordered_json second = ordered_json::parse(lines[1]);
    EXPECT_EQ(second["event"], "PauseExit");
    EXPECT_TRUE(second["params"].is_object() && second["params"].empty());
}

TEST(Analytics, TimeStampsInTheFileDropTheNoiseOfSummedFrameTimes) {
    tw::Harness h;
    h.step(3, 0.02f);
    tw::Analytics& analytics = h->part<tw::Analytics>();
    analytics.customEvent("FB", {});
    // The float 0.02 is not exact, so three of them do not add up to the double 0.06. The raw sum
    // stays in memory and only the written line is rounded.
    EXPECT_NE(analytics.events()[0].time, 0.06);
    EXPECT_EQ(fileLines(analytics.filePath()).at(0), R"({"event":"FB","params":{},"time":0.06})");
}

TEST(Analytics, AddsToTheLinesOfEarlierRuns) {
    tw::Harness h;
    {
        // The inner scope closes the stream, so this line is on disk before the event is appended.
        std::ofstream earlier(h.dataFolder() / "analytics.ndjson");
        earlier << R"({"event":"earlier","params":{},"time":3})" << '\n';
    }
    h->part<tw::Analytics>().customEvent("FB", {});
    const std::vector<std::string> lines = fileLines(h.dataFolder() / "analytics.ndjson");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ordered_json::parse(lines[1])["event"], "FB");
}

TEST(Analytics, WritesChineseAsItIsAndReplacesBytesThatAreNotText) {
    tw::Harness h;
    tw::Analytics& analytics = h->part<tw::Analytics>();
    analytics.customEvent("退出", {{"text", "超时了！"}});
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is not
    // completed here.
    analytics.customEvent(std::string("bad\xff"), {{"k", std::string("\xc3")}});

    const std::vector<std::string> lines = fileLines(analytics.filePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("超时了！"), std::string::npos);
    // Parsing is a check in itself, because the parser throws on invalid UTF-8. The three bytes
    // expected below encode U+FFFD, the replacement character.
    const ordered_json second = ordered_json::parse(lines[1]);
    EXPECT_EQ(second["event"], "bad\xEF\xBF\xBD");
    // In memory the event is kept as sent.
    EXPECT_EQ(analytics.events()[1].name, "bad\xff");
}

TEST(Analytics, AFileThatCannotBeWrittenKeepsEventsInMemoryAndWarnsOnce) {
    tw::Harness h;
    // A folder where the file should be: it cannot be opened for writing.
    std::filesystem::create_directories(h.dataFolder() / "analytics.ndjson");
    tw::Analytics& analytics = h->part<tw::Analytics>();

    EXPECT_EQ(analytics.customEvent("FB", {}), tw::AnalyticsResult::NotWritten);
    EXPECT_EQ(analytics.customEvent("Leaderboard", {}), tw::AnalyticsResult::NotWritten);
    // Both events are kept although neither was written, and the two failures together log a
    // single line.
    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[1].name, "Leaderboard");
    EXPECT_EQ(h.logged("analytics.ndjson"), 1);
}

// The event log writes only a regular file of its own name. A link is not followed into the file it
// names, and a pipe is not waited on: should the open wait, a reader that keeps coming lets it
// through, and the test fails on the line that was written instead of hanging.
TEST(Analytics, WritesNoFileButARegularOneOfItsOwnName) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file, const std::filesystem::path& other);
        const char* said;
    };
    const Case cases[] = {
        {"link",
         [](const auto& file, const auto& other) {
             // The temporary stream is destroyed at the end of the statement, so the text is on
             // disk before the link is made.
             std::ofstream(other) << "someone else's\n";
             std::filesystem::create_symlink(other, file);
         },
         "is a symbolic link, which is not followed"},
        {"pipe", [](const auto& file, const auto&) { ::mkfifo(file.c_str(), 0600); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw::Harness h;
        const auto file = h.dataFolder() / "analytics.ndjson";
        const auto other = h.dataFolder() / "other.txt";
        c.make(file, other);
        std::atomic<bool> done{false};
        // Runs before the first event is sent. With a reader present, even a non-blocking open of
        // the pipe for writing can succeed, so the refusal has to come from the kind of file
        // found. Each descriptor is held for 100 ms to give a waiting writer time to get through.
        std::thread reader([&] {
            while (!done) {
                const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
        tw::Analytics& analytics = h->part<tw::Analytics>();
        const auto first = analytics.customEvent("FB", {});
        const auto second = analytics.customEvent("FB", {});
        // Must be set before the join, or the reader would loop for ever.
        done = true;
        reader.join();
        EXPECT_EQ(first, tw::AnalyticsResult::NotWritten);
        EXPECT_EQ(second, tw::AnalyticsResult::NotWritten);
        EXPECT_EQ(h.logged(c.said), 1);
        // Only the link case creates this file. Had the link been followed, the events would
        // appear as extra lines after the original one.
        if (std::filesystem::exists(other)) {
            EXPECT_THAT(fileLines(other), ElementsAre("someone else's"));
        }
    }
}

} // namespace
