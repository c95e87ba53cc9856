/*
 * Checks the arithmetic that turns garage stats into handling and N2O into a boost. handlingScale
 * compares the present stats with the first-run ones, nitroTuning turns an amount of N2O into burn
 * time and gains, and stepNitro moves a tank on by one time step under such a tuning. Damaged
 * values are fed in as well, and have to end in usable numbers.
 */
#include "level/rules/VehicleStats.h"

#include <gtest/gtest.h>
#include <limits>

namespace tw::level::rules {
namespace {

// Not-a-number fails every ordered comparison, so a plain range check does not reliably catch it;
// the rows with these two values cover that.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ScaleCase {
    const char* name;
    VehicleStats now;
    VehicleStats firstRun;
    HandlingScale expected;
};

std::string scaleName(const ::testing::TestParamInfo<ScaleCase>& p) {
    return p.param.name;
}

class HandlingScaleTable : public ::testing::TestWithParam<ScaleCase> {};

// The scale is 1 plus half the relative rise: 121 over 110 is 1.1, which gives 1.05. The first
// three stats drive top speed, torque and steering separately.
TEST_P(HandlingScaleTable, FollowsTheStatsRiseAtHalfWeight) {
    const ScaleCase& c = GetParam();
    const HandlingScale got = handlingScale(c.now, c.firstRun);
    EXPECT_FLOAT_EQ(got.topSpeed, c.expected.topSpeed);
    EXPECT_FLOAT_EQ(got.torque, c.expected.torque);
    EXPECT_FLOAT_EQ(got.steering, c.expected.steering);
}

// The pick-up's first-run stats: 110, 20, 40.
constexpr VehicleStats kPickUp{110.0f, 20.0f, 40.0f, 30.0f};

// The rise is held between none and five upgrades (1.1 to the fifth, 1.61051). An infinite stat
// gives 1 and not the upper limit, so it has to be sorted out before the limit is applied. A
// first-run value of zero, below zero or not a number also gives 1, as there is nothing to divide
// by.
INSTANTIATE_TEST_SUITE_P(
    Stats, HandlingScaleTable,
    ::testing::Values(
        ScaleCase{"NeverUpgraded", kPickUp, kPickUp, {1.0f, 1.0f, 1.0f}},
        ScaleCase{"OneUpgrade", {121.0f, 22.0f, 44.0f, 33.0f}, kPickUp, {1.05f, 1.05f, 1.05f}},
        ScaleCase{"TwoUpgrades", {133.1f, 24.2f, 48.4f, 36.3f}, kPickUp, {1.105f, 1.105f, 1.105f}},
        ScaleCase{"FiveUpgrades",
                  {110.0f * 1.61051f, 20.0f * 1.61051f, 40.0f * 1.61051f, 0.0f},
                  kPickUp,
                  {1.305255f, 1.305255f, 1.305255f}},
        ScaleCase{"EachStatOnItsOwn", {121.0f, 20.0f, 48.4f, 0.0f}, kPickUp, {1.05f, 1.0f, 1.105f}},
        ScaleCase{"PastFiveUpgradesCountsAsFive",
                  {1e9f, 1e9f, 1e9f, 0.0f},
                  kPickUp,
                  {1.305255f, 1.305255f, 1.305255f}},
        ScaleCase{"BelowTheFirstRunCountsAsNone", {50.0f, -3.0f, 0.0f, 0.0f}, kPickUp, {1, 1, 1}},
        ScaleCase{"NotFiniteCountsAsNone", {kNaN, kInf, -kInf, 0.0f}, kPickUp, {1, 1, 1}},
        ScaleCase{
            "NoFirstRunValue", {121.0f, 22.0f, 44.0f, 0.0f}, {0.0f, -1.0f, kNaN, 0.0f}, {1, 1, 1}}),
    scaleName);

TEST(NitroTuning, MoreN2OBurnsLongerAndHarder) {
    struct Row {
        float n2o;
        NitroTuning expected;
    };
    // The values follow the share of the bar in a straight line: 20 of 100 burns 1 + 3 × 0.2 = 1.6
    // s, with gains of 0.4 + 0.6 × 0.2 = 0.52 and 0.1 + 0.15 × 0.2 = 0.13. The refill time does
    // not change.
    const Row rows[] = {
        {0.0f, {1.0f, 12.0f, 0.4f, 0.1f}},
        {20.0f, {1.6f, 12.0f, 0.52f, 0.13f}}, // the plain truck's first run
        {100.0f, {4.0f, 12.0f, 1.0f, 0.25f}}, // the full bar
        {250.0f, {4.0f, 12.0f, 1.0f, 0.25f}}, // past the bar: the full bar
        {-5.0f, {1.0f, 12.0f, 0.4f, 0.1f}},   // a damaged record: none
        {kNaN, {1.0f, 12.0f, 0.4f, 0.1f}},
    };
    for (const Row& r : rows) {
        const NitroTuning got = nitroTuning(r.n2o, 100.0f);
        EXPECT_FLOAT_EQ(got.burnSeconds, r.expected.burnSeconds) << r.n2o;
        EXPECT_FLOAT_EQ(got.refillSeconds, r.expected.refillSeconds) << r.n2o;
        EXPECT_FLOAT_EQ(got.torqueGain, r.expected.torqueGain) << r.n2o;
        EXPECT_FLOAT_EQ(got.topSpeedGain, r.expected.topSpeedGain) << r.n2o;
    }
    // A bar of no length counts as no N2O instead of dividing by zero.
    EXPECT_EQ(nitroTuning(50.0f, 0.0f), nitroTuning(0.0f, 100.0f));
}

TEST(NitroTank, APressBurnsTheTankEmptyAndItRefills) {
    // Two seconds of burn and ten of refill: half a second burning takes 0.25 off the fill, and a
    // second of rest adds 0.1.
    const NitroTuning tuning{2.0f, 10.0f, 0.5f, 0.2f};
    struct Step {
        const char* what;
        NitroTank before;
        bool pressed;
        float dt;
        NitroTank after;
    };
    // The fill before the step decides whether a press starts a burn: 0.2 is too little, although
    // the same step refills it to 0.3.
    const Step steps[] = {
        {"full, no press: stays full", {1.0f, false}, false, 0.5f, {1.0f, false}},
        {"full, pressed: burns", {1.0f, false}, true, 0.5f, {0.75f, true}},
        {"burning goes on unpressed", {0.75f, true}, false, 0.5f, {0.5f, true}},
        {"a press while burning changes nothing", {0.5f, true}, true, 0.5f, {0.25f, true}},
        {"empties and stops", {0.25f, true}, false, 1.0f, {0.0f, false}},
        {"refills when not burning", {0.0f, false}, false, 1.0f, {0.1f, false}},
        {"too little to start", {0.2f, false}, true, 1.0f, {0.3f, false}},
        {"just enough to start", {kNitroMinimumFill, false}, true, 0.1f, {0.2f, true}},
        {"refill stops at full", {0.99f, false}, false, 1.0f, {1.0f, false}},
    };
    for (const Step& s : steps) {
        const NitroTank got = stepNitro(s.before, s.pressed, s.dt, tuning);
        EXPECT_NEAR(got.fill, s.after.fill, 1e-6f) << s.what;
        EXPECT_EQ(got.burning, s.after.burning) << s.what;
    }
}

TEST(NitroTank, AFullBurnLastsItsSecondsAndTheRefillItsOwn) {
    const NitroTuning tuning = nitroTuning(60.0f, 100.0f); // 2.8 s of burn
    // Relies on a default tank being full.
    NitroTank tank;
    tank = stepNitro(tank, true, 0.02f, tuning);
    // The step above already burned, so the count starts at one; the step that empties the tank is
    // not counted.
    int burning = 1;
    while (tank.burning) {
        tank = stepNitro(tank, false, 0.02f, tuning);
        burning += tank.burning ? 1 : 0;
    }
    // The tolerance allows for one step of 0.02 s more or less.
    EXPECT_NEAR(burning * 0.02f, 2.8f, 0.03f);
    int refilling = 0;
    // Ends only if the refill really arrives at full, so a tank that stopped just short would hang
    // here.
    while (tank.fill < 1.0f) {
        tank = stepNitro(tank, false, 0.02f, tuning);
        ++refilling;
    }
    EXPECT_NEAR(refilling * 0.02f, 12.0f, 0.03f);
}

} // namespace
} // namespace tw::level::rules
