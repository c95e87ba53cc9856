/*
 * Checks which data folder wins by setting the environment and the option for each case and
 * comparing the resolved path. The option comes first, then TARNWHEEL_DATA_DIR, then XDG_DATA_HOME
 * with "tarnwheel" appended, and last the default below HOME. Each case sets or clears all of
 * these variables, so the machine's own settings cannot change the result.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before set runs, because setenv and unsetenv may invalidate the
        // pointer getenv returned. No old value leaves old_ empty, and the destructor then unsets
        // the variable.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* name;
    std::optional<std::string> option;
    std::optional<std::string> tarnwheelEnv;
    std::optional<std::string> xdg;
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolder, FollowsPrecedence) {
    const auto& c = GetParam();
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv tw("TARNWHEEL_DATA_DIR", c.tarnwheelEnv);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    std::optional<std::filesystem::path> option;
    // An empty string still becomes a present option holding an empty path, which the resolver has
    // to pass over like an absent one.
    if (c.option) {
        option = *c.option;
    }
    EXPECT_EQ(tw::resolveDataFolder(option), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, DataFolder,
    testing::Values(FolderCase{"option_wins", "/tmp/opt", "/tmp/env", "/tmp/xdg", "/tmp/opt"},
                    FolderCase{"env_over_xdg", std::nullopt, "/tmp/env", "/tmp/xdg", "/tmp/env"},
                    FolderCase{"xdg", std::nullopt, std::nullopt, "/tmp/xdg", "/tmp/xdg/tarnwheel"},
                    FolderCase{"relative_xdg_ignored", std::nullopt, std::nullopt, "data",
                               "/home/player/.local/share/tarnwheel"},
                    FolderCase{"empty_values_ignored", "", "", "",
                               "/home/player/.local/share/tarnwheel"},
                    FolderCase{"home_default", std::nullopt, std::nullopt, std::nullopt,
                               "/home/player/.local/share/tarnwheel"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
