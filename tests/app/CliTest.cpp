/*
 * Runs the command line in-process through runWith and checks its exit code and both output
 * streams. Help goes to the output stream with success, while bad usage and a missing display each
 * leave one line on the error stream and nothing on the other. The display cases change the
 * process environment, so a guard object restores it after each of them.
 */
#include "app/Cli.h"

#include "engine/harness/TempFolder.h"
#include "tests/app/CliRun.h"

#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tw::test::CliResult;
using tw::test::runWith;

// Counts newline characters, so a message without its closing newline counts as 0 lines and fails
// the one-line checks.
int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// `mentions` is a word expected in the help for these arguments, which tells one subcommand's
// usage from another's.
struct HelpCase {
    std::vector<std::string> args;
    std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HelpCase; a failing case then prints its arguments instead of raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    for (const auto& arg : c.args) {
        *os << arg << ' ';
    }
}

class CliHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(CliHelp, PrintsUsageAndSucceeds) {
    const auto result = runWith(GetParam().args);
    EXPECT_EQ(result.code, tw::app::kExitOk);
    EXPECT_NE(result.out.find(GetParam().mentions), std::string::npos) << result.out;
    EXPECT_TRUE(result.err.empty());
}

INSTANTIATE_TEST_SUITE_P(EverySubcommand, CliHelp,
                         testing::Values(HelpCase{{"--help"}, "screenshot"},
                                         HelpCase{{"play", "--help"}, "--fullscreen"},
                                         HelpCase{{"run", "--help"}, "--until-result"},
                                         HelpCase{{"save", "show", "--help"}, "FILE"},
                                         HelpCase{{"save", "write", "--help"}, "FILE"},
                                         HelpCase{{"screenshot", "--help"}, "--size"},
                                         HelpCase{{"inspect", "--help"}, "--seconds"}));

class CliBadUsage : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CliBadUsage, ExitsTwoWithOneLine) {
    const auto result = runWith(GetParam());
    EXPECT_EQ(result.code, tw::app::kExitBadUsage);
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.out.empty());
}

// The empty list stands for the bare program name, which runWith puts in front. NaN has cases of
// its own because it compares false with every bound, so a plain "less than zero" check would let
// it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadUsage,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"fly"},
                    std::vector<std::string>{"play", "--level", "16"},
                    std::vector<std::string>{"play", "--level", "zero"},
                    std::vector<std::string>{"play", "--mode", "race"},
                    std::vector<std::string>{"play", "--platform", "apple"},
                    std::vector<std::string>{"play", "--quality", "ultra"},
                    std::vector<std::string>{"screenshot", "--out", "a.png", "--quality", "Low"},
                    std::vector<std::string>{"run", "--level", "1"},
                    std::vector<std::string>{"run", "--headless", "--until-result", "--seconds",
                                             "5"},
                    std::vector<std::string>{"run", "--headless", "--seconds", "-1"},
                    std::vector<std::string>{"run", "--headless", "--seconds", "nan"},
                    std::vector<std::string>{"run", "--headless", "--seconds", "inf"},
                    std::vector<std::string>{"screenshot", "--out", "a.png", "--seconds", "nan"},
                    std::vector<std::string>{"inspect", "--level", "2", "--seconds", "NaN"},
                    std::vector<std::string>{"save"}, std::vector<std::string>{"save", "show"},
                    std::vector<std::string>{"screenshot"},
                    std::vector<std::string>{"screenshot", "--out", "a.png", "--size", "big"},
                    std::vector<std::string>{"inspect"},
                    std::vector<std::string>{"inspect", "--level", "0"},
                    std::vector<std::string>{"inspect", "--level", "2", "--seconds", "-3"},
                    std::vector<std::string>{"inspect", "--level", "2", "--mode", "race"}),
    [](const auto& testCase) {
        // GoogleTest accepts just letters, digits and underscores here and wants unique names, so
        // other characters become 'x': {"run", "--headless", "--seconds", "-1"} gives
        // args_run_xxheadless_xxseconds_x1. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = "args";
        for (const auto& arg : testCase.param) {
            name += '_';
            for (char c : arg) {
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : 'x';
            }
        }
        return name;
    });

TEST(CliUnknownSubcommand, IsNamed) {
    const auto result = runWith({"bogus"});
    EXPECT_EQ(result.code, tw::app::kExitBadUsage);
    // Compared whole, so a change to the wording or to the quoting of the name shows up here.
    EXPECT_EQ(result.err, "tarnwheel: unknown subcommand 'bogus' (see tarnwheel --help)\n");
}

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    void set(const char* name, const char* value) {
        // The old value is copied into a string, since the pointer from getenv may not survive the
        // setenv below. An unset variable is saved as nullopt, which keeps it apart from one set
        // to an empty text.
        if (const char* old = std::getenv(name)) {
            saved_.emplace_back(name, std::string(old));
        } else {
            saved_.emplace_back(name, std::nullopt);
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() {
        // Newest first, so a variable set twice ends with its first value: with ":0" changed to
        // ":5" and then ":6", this restores ":5" and then ":0".
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A null `display` leaves DISPLAY unset; `says` is the part of the error message that tells the
// two cases apart.
struct NoDisplayCase {
    const char* name;
    const char* display;
    const char* says;
};

class CliPlayWithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

// The game never runs in a window nobody can see.
TEST_P(CliPlayWithoutDisplay, ExitsOneWithOneLine) {
    tw::TempFolder data;
    Environment env;
    // SDL takes its video driver from this variable, and an inherited value such as "dummy" could
    // let the game start without a display. WAYLAND_DISPLAY goes too, so that DISPLAY alone
    // decides the outcome.
    env.set("SDL_VIDEODRIVER", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("DISPLAY", GetParam().display);
    const auto result = runWith({"play", "--level", "3", "--data-dir", data.path().string()});
    EXPECT_EQ(result.code, tw::app::kExitFailure);
    EXPECT_EQ(lineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliPlayWithoutDisplay,
    testing::Values(NoDisplayCase{"none_named", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
                    NoDisplayCase{"not_answering", ":987", "no display answers at DISPLAY=:987"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
