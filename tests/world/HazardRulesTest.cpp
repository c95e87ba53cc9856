/*
 * Pins down the pure rule functions for hazards: who loses a run, what crates explode on, buffer
 * amounts, drop times and missile pushes. No scene is needed, because each rule answers from its
 * arguments and, for drops, a random source.
 */
#include "world/rules/HazardRules.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace tw::world::rules {
namespace {

TEST(HazardRules, ASoldierHitLosesOnlyALevelRunASecondLater) {
    const SoldierHit level = soldierHit(true);
    EXPECT_TRUE(level.killsArmy);
    EXPECT_EQ(level.gameOverAfter, 1.0f);
    const SoldierHit free = soldierHit(false);
    EXPECT_FALSE(free.killsArmy);
    EXPECT_FALSE(free.gameOverAfter.has_value());
    EXPECT_TRUE(waterEndsRun(true));
    EXPECT_FALSE(waterEndsRun(false));
}

TEST(HazardRules, CratesBlowUpOnGroundAndWaterOnly) {
    struct Case {
        const char* tag;
        bool blows;
    };
    for (const Case c :
         {Case{"Land", true}, Case{"Water", true}, Case{"Untagged", false}, Case{"Goods", false},
          Case{"PlayerCollider", false}, Case{"land", false}}) {
        EXPECT_EQ(crateBlowsUpOn(c.tag), c.blows) << c.tag;
    }
}

TEST(HazardRules, TypesBeyondTheBufferListGetTheDefault) {
    const std::vector<int> amounts{5, 0};
    EXPECT_EQ(bufferAmount(amounts, 3, 0), 5);
    // A listed 0 is a real amount and must not be replaced by the default of 3; only index 2, past
    // the end, gets it.
    EXPECT_EQ(bufferAmount(amounts, 3, 1), 0);
    EXPECT_EQ(bufferAmount(amounts, 3, 2), 3);
    EXPECT_EQ(bufferAmount({}, 7, 0), 7);
}

TEST(HazardRules, DropsComeAfterWholeSecondsFromTenToFourteen) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int seconds = nextDropSeconds(random);
        ASSERT_GE(seconds, 10);
        ASSERT_LE(seconds, 14);
        seen.insert(seconds);
    }
    // Both ends are included, so 500 draws should meet all five values from 10 to 14.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(HazardRules, OnlyLayerTwelveIsThrownAndTheHurdleRadiusFallsBackToTheLauncherDefault) {
    for (int layer = 0; layer < 32; ++layer) {
        EXPECT_EQ(missileThrowsBodies(layer), layer == 12) << layer;
    }
    EXPECT_EQ(hurdlePushRadius(std::nullopt), 300000.0f);
    EXPECT_EQ(hurdlePushRadius(25.0f), 25.0f);
}

} // namespace
} // namespace tw::world::rules
