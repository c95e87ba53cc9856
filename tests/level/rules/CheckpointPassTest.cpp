/*
 * Runs passCheckpoint over a table of checkpoint kinds and compares the resulting pass flag by
 * flag. The function sees just the kind and who drove through, so the rows are independent and
 * their order does not matter.
 */
#include "level/rules/CheckpointPass.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::level::rules {
namespace {

// The kind and the expected pass are filled by position, so a new flag in either struct has to be
// added at the end or worked into the rows. An expected {} is a pass left at its defaults.
struct PassCase {
    const char* what;
    CheckpointKind kind;
    bool byPlayer;
    CheckpointPass expected;
};

class PassCheckpoint : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassCheckpoint, ArmsCompletesRecordsAndStaysAsItsKindSays) {
    const PassCase& c = GetParam();
    const CheckpointPass pass = passCheckpoint(c.kind, c.byPlayer);
    // The flags are compared one at a time so that a failure names the wrong one and the others
    // are still checked. A row with a successor does not imply armsNext: the finish row has one
    // and expects false.
    EXPECT_EQ(pass.ignored, c.expected.ignored);
    EXPECT_EQ(pass.completesRun, c.expected.completesRun);
    EXPECT_EQ(pass.armsNext, c.expected.armsNext);
    EXPECT_EQ(pass.recordsResetPoint, c.expected.recordsResetPoint);
    EXPECT_EQ(pass.staysInPlace, c.expected.staysInPlace);
}

// Kinds: {isFinishPoint, isAIFinishPoint, isPickPoint, isResetPoint, hasNextPoint}.
// Passes: {ignored, completesRun, armsNext, recordsResetPoint, staysInPlace}.
INSTANTIATE_TEST_SUITE_P(
    Table, PassCheckpoint,
    ::testing::Values(
        PassCase{"NotThePlayer", {false, false, false, true, true}, false, {}},
        PassCase{"ComputerCarsFinish", {true, true, false, true, true}, true, {}},
        PassCase{"PlainArmsItsSuccessor",
                 {false, false, false, false, true},
                 true,
                 {false, false, true, false, false}},
        PassCase{"LastBeforeNothing",
                 {false, false, false, false, false},
                 true,
                 {false, false, false, false, false}},
        PassCase{"ResetPointRecorded",
                 {false, false, false, true, true},
                 true,
                 {false, false, true, true, false}},
        PassCase{"PickPointStays",
                 {false, false, true, false, true},
                 true,
                 {false, false, true, false, true}},
        // The finish shows its successor instead of arming it, and may still be a reset point.
        PassCase{"FinishCompletes",
                 {true, false, false, true, true},
                 true,
                 {false, true, false, true, false}}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.what); });

} // namespace
} // namespace tw::level::rules
