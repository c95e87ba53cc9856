/*
 * Checks the two save commands through runCli: show prints a save file as JSON, and write turns
 * JSON from standard input into a save file. Expected values come from stored vector files that
 * hold a record as bytes and as JSON. run() lends std::cin the given text for one call, and the
 * failure suite checks that a refusal gives one line of error and leaves no file.
 */
#include "app/Cli.h"
#include "tests/core/JsonCompare.h"
#include "tests/core/VectorFiles.h"
#include "tests/engine/serial/TempFolder.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// Runs the command line with `input` as its standard input.
CliResult run(std::vector<std::string> args, const std::string& input = {}) {
    // The name goes in before the pointers are taken, because a later insertion could move the
    // strings they lead to.
    args.insert(args.begin(), "tarnwheel");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::istringstream in(input);
    // The JSON reaches the command through std::cin, so its buffer is exchanged for the one
    // holding the input.
    auto* const stdinBuffer = std::cin.rdbuf(in.rdbuf());
    std::ostringstream out;
    std::ostringstream err;
    const int code = tw::app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    // Must happen before `in` is destroyed, or std::cin would be left with a pointer to a buffer
    // that is gone.
    std::cin.rdbuf(stdinBuffer);
    return {code, out.str(), err.str()};
}

TEST(SaveCli, ShowPrintsTheRecord) {
    const auto result = run({"save", "show", tw::test::vectorPath("player-first-run.Gd").string()});
    EXPECT_EQ(result.code, tw::app::kExitOk) << result.err;
    // Compared as JSON, so spacing and the spelling of a fraction may differ, but the order of
    // keys may not.
    EXPECT_TRUE(tw::test::sameJson(result.out, tw::test::vectorJson("player-first-run")));
    EXPECT_EQ(result.err, "");
}

TEST(SaveCli, WriteThenShowGivesTheSameJson) {
    tw::test::TempFolder folder;
    const auto file = (folder.path() / "GameState.Gd").string();
    const auto json = tw::test::vectorJson("player-played");
    const auto written = run({"save", "write", file}, json);
    ASSERT_EQ(written.code, tw::app::kExitOk) << written.err;
    EXPECT_EQ(written.out, "");
    // The bytes are compared too, since write and show could share a mistake and still agree with
    // each other.
    EXPECT_EQ(tw::test::readFile(file), tw::test::vectorBytes("player-played"));
    EXPECT_TRUE(tw::test::sameJson(run({"save", "show", file}).out, json));
}

struct Failure {
    const char* name;
    std::vector<std::string> args; // FILE stands for a file in a fresh folder
    std::string input;
    std::string message; // the start of the one error line
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class SaveCliFailure : public testing::TestWithParam<Failure> {};

TEST_P(SaveCliFailure, IsOneLineAndExitOneWritingNothing) {
    tw::test::TempFolder folder;
    const auto file = (folder.path() / "GameState.Gd").string();
    auto args = GetParam().args;
    for (auto& arg : args) {
        // Replaced here because the cases are built before the test runs, when the folder does not
        // exist yet.
        arg = arg == "FILE" ? file : arg;
    }
    const auto result = run(args, GetParam().input);
    EXPECT_EQ(result.code, tw::app::kExitFailure);
    // rfind with position 0 can match only at the start, so message is a prefix and the rest, such
    // as the path after "cannot open ", is not fixed.
    EXPECT_EQ(result.err.rfind("tarnwheel: " + GetParam().message, 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.out, "");
    // For the write cases this shows that refused input leaves nothing behind, not even an empty
    // file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Errors in the JSON name the place in the record: PromoListList[0].Id is the Id of the first
// entry. The mistyped case has the fields gameLink and isPromoClicked beside a boolean Id, so that
// the type is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveCliFailure,
    testing::Values(
        Failure{"ShowMissingFile", {"save", "show", "FILE"}, "", "cannot open "},
        Failure{"ShowAJsonFile",
                {"save", "show", tw::test::vectorPath("promo-defaults.json").string()},
                "",
                tw::test::vectorPath("promo-defaults.json").string() +
                    ": byte 0: not a binary object file"},
        Failure{"WriteBadJson", {"save", "write", "FILE"}, "{\"PlayerGold\":", "bad JSON: "},
        Failure{"WriteMissingField",
                {"save", "write", "FILE"},
                "{\"PromoListList\":[{}]}",
                "PromoListList[0].Id is missing"},
        Failure{"WriteMistypedField",
                {"save", "write", "FILE"},
                "{\"PromoListList\":[{\"Id\":true,\"gameLink\":null,\"isPromoClicked\":false}]}",
                "PromoListList[0].Id is a boolean, expected a whole number"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
