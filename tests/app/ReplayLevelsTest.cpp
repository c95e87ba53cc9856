#include "tests/app/RecordedRun.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class EveryLevel : public testing::TestWithParam<int> {};

// The whole game is deterministic: the autopilot's run of any level, played again from its
// replay, ends on the same report line and in the same state.
TEST_P(EveryLevel, TheAutopilotsRunPlaysAgainToTheSameLineAndHash) {
    tw::test::RecordedRun run;
    run.recordAndReplay(GetParam(), {"--autopilot", "--until-result"});
    run.expectTheSameRun();
    const auto line = tw::test::jsonLines(run.recorded.out);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line[0]["level"], GetParam());
    EXPECT_EQ(line[0]["outcome"], "won") << run.recorded.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(1, 16),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

} // namespace
