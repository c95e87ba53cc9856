#include "LevelTestScene.h"
#include "engine/harness/AllocCounter.h"
#include "level/LevelRun.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Once a level is under way (countdown over, the autopilot driving, every sound and pooled
// object made), a frame makes and frees nothing on the heap: allocation is what makes a frame's
// time uneven.
TEST(SteadyFrame, LevelOneDrivenByTheAutopilotAllocatesNothing) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::enableAutopilot(scene.engine()));
    scene.harness().runFor(20.0);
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

} // namespace
} // namespace tw
