/*
 * Pins down the mission rules as plain functions, with no scene or engine running: starting cargo,
 * filling rings, mission text, and a soldier's walk and turn. State such as the fill or the
 * waypoint counter is passed in and handed back, so the tests can begin at any point.
 */
#include "world/rules/MissionRules.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::world::rules {
namespace {

using Mode = MConstants::GAME_MODES;
using Goods = MConstants::GOODS_TYPES;

TEST(MissionRulesTest, OnlyADeliveryLevelStartsLoaded) {
    struct Case {
        Mode mode;
        bool pickUp;
        Goods goods;
        std::optional<int> shown;
    };
    // Goods are shown only in level mode without a pick-up; either condition failing gives no
    // value, which differs from 0, the valid result for NUCLEAR_WASTE.
    const Case cases[] = {
        {Mode::LEVEL, false, Goods::WEAPON_BOXES, 2},
        {Mode::LEVEL, false, Goods::NUCLEAR_WASTE, 0},
        {Mode::LEVEL, false, Goods::SOLDIER, 4},
        {Mode::LEVEL, true, Goods::SOLDIERS, std::nullopt},
        {Mode::FREE, false, Goods::MISSILE, std::nullopt},
        {Mode::FREE, true, Goods::MISSILE, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cargoAtStart(c.mode, c.pickUp, c.goods), c.shown)
            << static_cast<int>(c.mode) << " " << c.pickUp << " " << static_cast<int>(c.goods);
    }
}

// With 50 physics steps a second the loading ring is full after 3 steps, the boarding ring
// after 15.
TEST(MissionRulesTest, RingsFillAtTheirOwnRates) {
    struct Case {
        float rate;
        int stepsToComplete;
    };
    for (const Case c : {Case{kLoadingFillRate, 3}, Case{kBoardingFillRate, 15}}) {
        float fill = 0.0f;
        int steps = 0;
        // The limit of 100 ends the loop if a ring never fills, and the count then fails the
        // check. Boarding adds about 0.067 a step: 0.933 after 14 steps, still under the mark, and
        // 1.0 after 15.
        while (!zoneCompletes(fill, false) && steps < 100) {
            fill = ringFillAfterStep(fill, 0.02f, c.rate);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToComplete) << c.rate;
        EXPECT_LE(fill, 1.0f);
    }
    EXPECT_FLOAT_EQ(ringFillAfterStep(0.2f, 0.03f, kBoardingFillRate), 0.3f);
    // A step that would overshoot is cut to exactly 1.
    EXPECT_EQ(ringFillAfterStep(0.95f, 0.02f, kLoadingFillRate), 1.0f);
}

TEST(MissionRulesTest, AZoneCompletesOnlyAboveTheMarkAndOnlyOnce) {
    // The mark itself does not count, but the next float above it does. 0.99f is slightly more
    // than the double 0.99, so a comparison in double would already complete here.
    EXPECT_FALSE(zoneCompletes(0.99f, false));
    EXPECT_TRUE(zoneCompletes(std::nextafter(0.99f, 1.0f), false));
    EXPECT_TRUE(zoneCompletes(1.0f, false));
    EXPECT_FALSE(zoneCompletes(1.0f, true));
    EXPECT_FALSE(zoneCompletes(0.0f, false));
}

TEST(MissionRulesTest, TheMissionPanelShowsTheLevelsTextOnlyInLevelMode) {
    EXPECT_EQ(missionTextFor(Mode::LEVEL, "接上小队。"), "接上小队。");
    EXPECT_EQ(missionTextFor(Mode::FREE, "接上小队。"),
              "驾驶军用车辆探索军事基地。避免碰到地雷和士兵！");
}

TEST(MissionRulesTest, ASoldierWalksItsWaypointsThenStands) {
    struct Case {
        const char* what;
        float distance;
        int counter;
        bool isComplete;
        WalkProgress next;
    };
    // With two waypoints the counter stops at 1, the last index, and isComplete is set instead of
    // counting on. Standing needs a closer approach: 0.3 is not enough, 0.09 is.
    const Case cases[] = {
        {"far from the first waypoint", 4.0f, 0, false, {0, false, false}},
        {"at the first waypoint", 0.49f, 0, false, {1, false, false}},
        {"just short of it", 0.5f, 0, false, {0, false, false}},
        {"at the last waypoint", 0.3f, 1, false, {1, true, false}},
        {"approached, not yet on it", 0.3f, 1, true, {1, true, false}},
        {"on the last waypoint", 0.09f, 1, true, {1, true, true}},
    };
    for (const Case& c : cases) {
        const WalkProgress got = walkProgress(c.distance, c.counter, 2, c.isComplete);
        EXPECT_EQ(got.counter, c.next.counter) << c.what;
        EXPECT_EQ(got.isComplete, c.next.isComplete) << c.what;
        EXPECT_EQ(got.stands, c.next.stands) << c.what;
    }
}

TEST(MissionRulesTest, AStepHeadsForTheWaypointWithAFreshPullDown) {
    // The offset has length 5, so x and z become 3 / 5 and 4 / 5. The pull is not part of that
    // scaling, or they would come out smaller.
    const Vec3 step = walkDirection(Vec3(3.0f, 0.0f, 4.0f), 0.02f);
    EXPECT_NEAR(step.x, 0.6f, 1e-5f);
    EXPECT_NEAR(step.z, 0.8f, 1e-5f);
    EXPECT_NEAR(step.y, -0.4f, 1e-5f);
    // Standing on the waypoint gives no direction, only the pull.
    const Vec3 still = walkDirection(Vec3(0.0f), 0.02f);
    // Exact comparison also catches the NaN that normalising a zero vector would give.
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.z, 0.0f);
    EXPECT_NEAR(still.y, -0.4f, 1e-6f);
}

TEST(MissionRulesTest, TurningBlendsTowardsTheWalkingDirection) {
    const Quat facingZ(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 alongX(1.0f, 0.0f, 0.0f);
    // A tenth of the way per 0.02 s frame: after a while it faces the waypoint.
    Quat q = facingZ;
    // If each step leaves nine tenths of the turn, 100 steps leave about 0.00003 of it, well
    // within the tolerance.
    for (int i = 0; i < 100; ++i) {
        q = turnTowards(q, alongX, 0.02f);
    }
    const Vec3 forward = q * kForward;
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // One long frame turns all the way at once.
    const Vec3 once = turnTowards(facingZ, alongX, 1.0f) * kForward;
    EXPECT_NEAR(once.x, 1.0f, 1e-4f);
}

} // namespace
} // namespace tw::world::rules
