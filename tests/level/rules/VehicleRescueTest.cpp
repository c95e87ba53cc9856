/*
 * Feeds RescueWatch fixed time steps and checks when it asks for a vehicle to be put back or
 * righted, and when it shows the stuck hint. A case is a list of stretches played through one
 * watch, so its counters carry over from one stretch to the next. Cases are therefore written as
 * "just short of the limit" followed by the step that crosses it.
 */
#include "level/rules/VehicleRescue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw::level::rules {
namespace {

// Fifty steps make one second.
constexpr float kStep = 0.02f;

// A stretch of identical steps and what the watch must answer at its end.
struct Stretch {
    float seconds;
    VehicleState state;
    Rescue last; // the answer of the stretch's last step
    bool stuck;  // the hint after it
};

struct RescueCase {
    std::string name;
    std::vector<Stretch> stretches;
};

// googletest finds this by its name and argument type, and prints the case's name in a failure
// message instead of its raw bytes.
void PrintTo(const RescueCase& c, std::ostream* out) {
    *out << c.name;
}

VehicleState upright(Vec3 at = Vec3(0.0f), bool throttle = false) {
    return {at, Vec3(0.0f, 1.0f, 0.0f), false, throttle};
}
// Has the throttle on, so time spent outside can also count towards being stuck.
VehicleState outside() {
    return {Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f), true, true};
}
// Keeps the throttle off, so these stretches test the lying count without the stuck count.
VehicleState lying(Vec3 up) {
    return {Vec3(0.0f), up, false, false};
}

class RescueWatchCases : public testing::TestWithParam<RescueCase> {};

TEST_P(RescueWatchCases, AnswerAtTheEndOfEachStretch) {
    RescueWatch watch;
    for (std::size_t i = 0; i < GetParam().stretches.size(); ++i) {
        const Stretch& stretch = GetParam().stretches[i];
        // Rounds to the nearest step, because the float quotient can fall a hair under a whole
        // number and a plain cast would then lose a step: 0.98 s has to give 49.
        const int steps = static_cast<int>(stretch.seconds / kStep + 0.5f);
        Rescue answer = Rescue::None;
        for (int s = 0; s < steps; ++s) {
            answer = watch.step(stretch.state, kStep);
            // An answer is allowed on the last step alone; one that comes early fails, which pins
            // the limit to a single step.
            if (s + 1 < steps) {
                ASSERT_EQ(answer, Rescue::None) << "stretch " << i << ", step " << s;
            }
        }
        EXPECT_EQ(answer, stretch.last) << "stretch " << i;
        EXPECT_EQ(watch.stuck(), stretch.stuck) << "stretch " << i;
    }
}

const Vec3 kOnItsSide(1.0f, 0.0f, 0.0f);
const Vec3 kOnItsRoof(0.0f, -1.0f, 0.0f);
const Vec3 kSteepSlope(0.0f, 0.5f, 0.866f); // 60 degrees: still on its wheels

// 49 steps outside and one more make the full second, and 149 + 1 make the three seconds for lying
// over. Throttle time adds up across a pause: 6.0 + 3.9 + 0.1 = 10 s, with the 20 s of rest
// neither counted nor resetting it. At 1.9 m the hint comes up; at exactly 2 m it goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RescueWatchCases,
    testing::Values(
        RescueCase{
            "OutOfTheMapForOneSecondIsPutBack",
            {{0.98f, outside(), Rescue::None, false}, {0.02f, outside(), Rescue::PutBack, false}}},
        RescueCase{"BackInsideBeforeOneSecondCountsAgain",
                   {{0.9f, outside(), Rescue::None, false},
                    {0.02f, upright(), Rescue::None, false},
                    {0.9f, outside(), Rescue::None, false},
                    {0.1f, outside(), Rescue::PutBack, false}}},
        RescueCase{"OnItsSideForThreeSecondsIsRighted",
                   {{2.98f, lying(kOnItsSide), Rescue::None, false},
                    {0.02f, lying(kOnItsSide), Rescue::Right, false}}},
        RescueCase{"OnItsRoofForThreeSecondsIsRighted",
                   {{3.0f, lying(kOnItsRoof), Rescue::Right, false},
                    // The watch starts again after righting.
                    {2.9f, lying(kOnItsRoof), Rescue::None, false}}},
        RescueCase{"ASteepSlopeIsNotLyingOver", {{10.0f, lying(kSteepSlope), Rescue::None, false}}},
        RescueCase{"RollingBackOntoItsWheelsStopsTheCount",
                   {{2.5f, lying(kOnItsSide), Rescue::None, false},
                    {0.02f, upright(), Rescue::None, false},
                    {2.5f, lying(kOnItsSide), Rescue::None, false}}},
        RescueCase{"TenSecondsOfThrottleWithoutTwoMetresIsStuck",
                   {{9.98f, upright(Vec3(0.0f), true), Rescue::None, false},
                    {0.02f, upright(Vec3(1.9f, 0.0f, 0.0f), true), Rescue::None, true},
                    // Getting two metres away clears the hint.
                    {0.02f, upright(Vec3(2.0f, 0.0f, 0.0f), true), Rescue::None, false}}},
        RescueCase{"OnlyThrottleSecondsCount",
                   {{6.0f, upright(Vec3(0.0f), true), Rescue::None, false},
                    {20.0f, upright(), Rescue::None, false},
                    {3.9f, upright(Vec3(0.0f), true), Rescue::None, false},
                    {0.1f, upright(Vec3(0.0f), true), Rescue::None, true},
                    // Letting go leaves the hint up until the vehicle gets somewhere.
                    {5.0f, upright(), Rescue::None, true}}}),
    [](const testing::TestParamInfo<RescueCase>& c) { return c.param.name; });

// 600 steps are 12 s of throttle, enough for the hint, and 50 steps outside bring the put-back.
// The vehicle keeps its place and its throttle, so nothing but the put-back can clear the hint.
TEST(RescueWatch, APutBackClearsTheStuckHint) {
    RescueWatch watch;
    for (int s = 0; s < 600; ++s) {
        watch.step(upright(Vec3(0.0f), true), kStep);
    }
    ASSERT_TRUE(watch.stuck());
    for (int s = 0; s < 50; ++s) {
        watch.step(outside(), kStep);
    }
    EXPECT_FALSE(watch.stuck());
}

} // namespace
} // namespace tw::level::rules
