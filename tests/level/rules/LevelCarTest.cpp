#include "level/rules/LevelCar.h"

#include "core/MConstants.h"

#include <gtest/gtest.h>

namespace tw::level::rules {
namespace {

TEST(LevelCar, EachLevelHasItsVehicleAndOnlyTankLevelsFire) {
    constexpr int P = MConstants::PLAIN_TRUCK;
    constexpr int H = MConstants::HILUX;
    constexpr int T = MConstants::TANK;
    constexpr int M = MConstants::MODEL_TRUCK;
    // Levels 1 to 15 in order.
    constexpr int vehicles[kLevelCount] = {P, H, T, T, M, P, H, M, P, H, T, M, P, H, T};
    for (int level = 1; level <= kLevelCount; ++level) {
        const auto car = levelCar(level);
        ASSERT_TRUE(car.has_value()) << level;
        const int expected = vehicles[level - 1];
        EXPECT_EQ(*car, (LevelCar{expected, expected == T})) << "level " << level;
    }
}

TEST(LevelCar, NumbersOutsideTheLevelsKeepTheChosenVehicle) {
    for (const int level : {0, -1, kLevelCount + 1, 1000}) {
        EXPECT_FALSE(levelCar(level).has_value()) << level;
    }
}

} // namespace
} // namespace tw::level::rules
