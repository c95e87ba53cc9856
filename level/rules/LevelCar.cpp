/*
 * Fixed tables that tie level numbers and garage numbers to vehicle templates. Both garage
 * conversions read kGarageOrder, so a change to its order keeps them inverse to each other.
 */
#include "level/rules/LevelCar.h"

#include "core/MConstants.h"

#include <algorithm>
#include <iterator>

namespace tw::level::rules {

std::optional<LevelCar> levelCar(int levelNumber) {
    switch (levelNumber) {
    case 1:
    case 6:
    case 9:
    case 13:
        return LevelCar{MConstants::PLAIN_TRUCK, false};
    case 2:
    case 7:
    case 10:
    case 14:
        return LevelCar{MConstants::HILUX, false};
    case 3:
    case 4:
    case 11:
    case 15:
        return LevelCar{MConstants::TANK, true};
    case 5:
    case 8:
    case 12:
        return LevelCar{MConstants::MODEL_TRUCK, false};
    default:
        return std::nullopt;
    }
}

namespace {

// Template by garage number − 1.
constexpr int kGarageOrder[] = {MConstants::PLAIN_TRUCK, MConstants::HILUX, MConstants::MODEL_TRUCK,
                                MConstants::ARMY_TRUCK, MConstants::TANK};

} // namespace

int vehicleOfGarageNumber(int garageNumber) {
    if (garageNumber < 1 || garageNumber > static_cast<int>(std::size(kGarageOrder))) {
        return MConstants::PLAIN_TRUCK;
    }
    // Garage numbers start at 1: number 3 reads index 2, the model truck.
    return kGarageOrder[garageNumber - 1];
}

// The tank sits at index 4 and gives 5. A template that is not in the table gives 1, the plain
// truck's number, matching the fallback of the other direction.
int garageNumberOfVehicle(int vehicle) {
    const auto* at = std::ranges::find(kGarageOrder, vehicle);
    return at == std::end(kGarageOrder) ? 1 : static_cast<int>(at - std::begin(kGarageOrder)) + 1;
}

} // namespace tw::level::rules
