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

// The garage numbers its vehicles in the record's order (plain truck, pick-up, model truck, army
// truck, tank) while the level scene lists its templates by vehicle type. The template of a
// garage vehicle; the plain truck's for a number outside the garage.
int vehicleOfGarageNumber(int garageNumber);
// And back: the garage number (the record's vehicle) of a template.
int garageNumberOfVehicle(int vehicle);

} // namespace tw::level::rules
