#include "app/Cli.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

CliResult runWith(std::vector<std::string> args) {
    args.insert(args.begin(), "tarnwheel");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = tw::app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

struct HelpCase {
    std::vector<std::string> args;
    std::string mentions;
};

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

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadUsage,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"fly"},
                    std::vector<std::string>{"play", "--level", "16"},
                    std::vector<std::string>{"play", "--level", "zero"},
                    std::vector<std::string>{"play", "--mode", "race"},
                    std::vector<std::string>{"play", "--platform", "apple"},
                    std::vector<std::string>{"run", "--level", "1"},
                    std::vector<std::string>{"run", "--headless", "--until-result", "--seconds",
                                             "5"},
                    std::vector<std::string>{"run", "--headless", "--seconds", "-1"},
                    std::vector<std::string>{"save"}, std::vector<std::string>{"save", "show"},
                    std::vector<std::string>{"screenshot"},
                    std::vector<std::string>{"screenshot", "--out", "a.png", "--size", "big"},
                    std::vector<std::string>{"inspect"},
                    std::vector<std::string>{"inspect", "--level", "0"},
                    std::vector<std::string>{"inspect", "--level", "2", "--seconds", "-3"},
                    std::vector<std::string>{"inspect", "--level", "2", "--mode", "race"}),
    [](const auto& testCase) {
        std::string name = "args";
        for (const auto& arg : testCase.param) {
            name += '_';
            for (char c : arg) {
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : 'x';
            }
        }
        return name;
    });

} // namespace
