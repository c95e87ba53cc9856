/*
 * Checks how the camera switch count steps and wraps, and which view mode a count gives, both
 * inside and outside the range 0 to 6.
 */
#include "kits/vehicle/CameraModes.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

struct SwitchCase {
    int count;
    int next;
    CameraMode mode; // of the next count
};

class CameraSwitchCount : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CameraSwitchCount, StepsThroughTheModesAndWraps) {
    const SwitchCase& c = GetParam();
    EXPECT_EQ(nextCameraSwitchCount(c.count), c.next);
    // The mode is that of the count after the step: 6 wraps to 0, which reads as TPS.
    EXPECT_EQ(cameraModeAt(nextCameraSwitchCount(c.count)), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Order, CameraSwitchCount,
    ::testing::Values(SwitchCase{0, 1, CameraMode::FPS}, SwitchCase{1, 2, CameraMode::WHEEL},
                      SwitchCase{2, 3, CameraMode::FIXED}, SwitchCase{3, 4, CameraMode::CINEMATIC},
                      SwitchCase{4, 5, CameraMode::TOP}, SwitchCase{5, 6, CameraMode::ORBIT},
                      SwitchCase{6, 0, CameraMode::TPS},
                      // Scenes force the chase view by setting 7 and changing once.
                      SwitchCase{7, 0, CameraMode::TPS}, SwitchCase{42, 0, CameraMode::TPS},
                      SwitchCase{-5, 0, CameraMode::TPS}));

// 7 and -1 lie just past either end of the range, while 6 shows that the last valid count keeps
// its own mode instead of falling back too.
TEST(CameraModeAt, OutOfRangeCountsReadAsTheChaseView) {
    EXPECT_EQ(cameraModeAt(7), CameraMode::TPS);
    EXPECT_EQ(cameraModeAt(-1), CameraMode::TPS);
    EXPECT_EQ(cameraModeAt(6), CameraMode::ORBIT);
}

} // namespace
} // namespace tw::kits
