/*
 * Checks the table that gives a level its vehicle, and the mapping between garage numbers and
 * vehicle templates in both directions, including numbers outside either range.
 */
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
        // Stops here on an empty result, because the next lines dereference it.
        ASSERT_TRUE(car.has_value()) << level;
        // Levels count from 1 and the array from 0: level 3 reads index 2, a tank, and so expects
        // {TANK, true}.
        const int expected = vehicles[level - 1];
        EXPECT_EQ(*car, (LevelCar{expected, expected == T})) << "level " << level;
    }
}

TEST(LevelCar, NumbersOutsideTheLevelsKeepTheChosenVehicle) {
    for (const int level : {0, -1, kLevelCount + 1, 1000}) {
        EXPECT_FALSE(levelCar(level).has_value()) << level;
    }
}

TEST(LevelCar, GarageNumbersAndTemplatesMapBothWays) {
    struct Row {
        int garageNumber;
        int vehicle;
    };
    const Row rows[] = {{1, MConstants::PLAIN_TRUCK},
                        {2, MConstants::HILUX},
                        {3, MConstants::MODEL_TRUCK},
                        {4, MConstants::ARMY_TRUCK},
                        {5, MConstants::TANK}};
    for (const Row& r : rows) {
        EXPECT_EQ(vehicleOfGarageNumber(r.garageNumber), r.vehicle) << r.garageNumber;
        EXPECT_EQ(garageNumberOfVehicle(r.vehicle), r.garageNumber) << r.vehicle;
    }
    // The lookups have no failure value: an unknown garage number falls back to the plain truck,
    // and an unknown vehicle to garage number 1.
    for (const int outside : {0, -1, 6, 1 << 30}) {
        EXPECT_EQ(vehicleOfGarageNumber(outside), MConstants::PLAIN_TRUCK) << outside;
        EXPECT_EQ(garageNumberOfVehicle(outside), 1) << outside;
    }
}

} // namespace
} // namespace tw::level::rules
