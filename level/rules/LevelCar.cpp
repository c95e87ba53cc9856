#include "level/rules/LevelCar.h"

#include "core/MConstants.h"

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

} // namespace tw::level::rules
