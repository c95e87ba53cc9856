#include "app/HeadlessRun.h"
#include "engine/harness/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

struct PickUpScript {
    const char* file;
    const char* outcome;
    const char* reason; // null for a win
};

class PickUpScriptRun : public testing::TestWithParam<PickUpScript> {
protected:
    tw::TempFolder data_;
};

// Level 6 driven checkpoint by checkpoint through a script: reaching the finish without the
// depot's loading zone loses the run with its reason; stopping in the zone on the way wins it.
TEST_P(PickUpScriptRun, TheFinishCountsOnlyAfterTheLoadingZone) {
    tw::app::HeadlessOptions options;
    options.setup.dataDir = data_.path();
    options.setup.level = 6;
    options.scriptFile = std::string(TARNWHEEL_TEST_DATA "/scripts/") + GetParam().file;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["outcome"], GetParam().outcome) << out.str();
    if (GetParam().reason != nullptr) {
        EXPECT_EQ(report["reason"], GetParam().reason) << out.str();
    } else {
        EXPECT_TRUE(report["reason"].is_null()) << out.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level6, PickUpScriptRun,
    testing::Values(PickUpScript{"level6-skips-the-depot.txt", "lost", "你错过了配送环节！"},
                    PickUpScript{"level6-loads-at-the-depot.txt", "won", nullptr}),
    [](const testing::TestParamInfo<PickUpScript>& param) {
        return std::string(param.param.outcome);
    });

} // namespace
