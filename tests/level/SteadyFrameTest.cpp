#include "LevelTestScene.h"
#include "engine/harness/AllocCounter.h"
#include "level/LevelRun.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

struct SteadyCase {
    int level;
    double warmUpSeconds;
    const char* what;
};

void PrintTo(const SteadyCase& c, std::ostream* out) {
    *out << "level " << c.level << " (" << c.what << ")";
}

class SteadyFrame : public ::testing::TestWithParam<SteadyCase> {};

// Once a level is under way (countdown over, the autopilot driving, every sound and pooled
// object made), a frame makes and frees nothing on the heap: allocation is what makes a frame's
// time uneven. The warm-up lets every drop point drop once and the pool grow to what is in
// flight at once.
TEST_P(SteadyFrame, DrivenByTheAutopilotAllocatesNothing) {
    test::GameScene scene(GetParam().level);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::enableAutopilot(scene.engine()));
    scene.harness().runFor(GetParam().warmUpSeconds);
    std::uint64_t total = 0;
    int first = -1;
    for (int frame = 0; frame < 250; ++frame) {
        const std::uint64_t before = allocationCount();
        scene.harness().step();
        const std::uint64_t made = allocationCount() - before;
        if (made > 0 && first < 0) {
            first = frame;
        }
        total += made;
    }
    ASSERT_FALSE(level::readRunResult(scene.engine()).resultShown) << "the run must still go on";
    EXPECT_EQ(total, 0u) << "allocations over 250 steady frames, the first in frame " << first;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SteadyFrame,
    ::testing::Values(SteadyCase{1, 20.0, "checkpoints and a gate"},
                      SteadyCase{3, 30.0, "the tank firing at enemy trucks, a hurdle line"},
                      SteadyCase{4, 30.0, "falling missiles, a mine field"},
                      SteadyCase{7, 30.0, "falling missiles, deep water"},
                      SteadyCase{11, 30.0, "the tank, enemy trucks and falling missiles"},
                      SteadyCase{13, 30.0, "mines and falling missiles"},
                      SteadyCase{14, 30.0, "falling missiles on a survival level"},
                      SteadyCase{15, 30.0, "every hazard"}),
    [](const ::testing::TestParamInfo<SteadyCase>& p) {
        return "Level" + std::to_string(p.param.level);
    });

} // namespace
} // namespace tw
