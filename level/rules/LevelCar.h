#pragma once

#include <optional>

namespace tw::level::rules {

// The vehicle a level gives the player: its place in the scene's list of selectable vehicles,
// and whether the level shows the missile fire button (the tank's levels).
struct LevelCar {
    int vehicle = 0;
    bool fireButton = false;

    bool operator==(const LevelCar&) const = default;
};

// Empty for a number outside the levels: the player keeps the vehicle chosen in the menus.
std::optional<LevelCar> levelCar(int levelNumber);

} // namespace tw::level::rules
