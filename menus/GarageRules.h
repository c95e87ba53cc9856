#pragma once

#include <cstdint>

namespace tw {
struct PlayerCar;
struct PlayerDataSerializeable;
} // namespace tw

// The garage's decisions as plain functions: the garage components call them, then switch the
// models, labels and bars, save and send events.
namespace tw::menus {

// Browsing wraps: the vehicle after the last is the first, the one before the first the last.
// A number outside 1..count (a damaged save) is brought into range first.
int nextVehicle(int current, int count);
int previousVehicle(int current, int count);

// What the garage shows for one vehicle.
struct GarageButtons {
    bool buy = false;           // the purchase button
    bool upgrade = false;       // the upgrade button
    bool fullyUpgraded = false; // the sign shown instead of the upgrade button
    bool lock = false;          // the lock sign over the model
    bool operator==(const GarageButtons&) const = default;
};
GarageButtons garageButtons(const PlayerCar& car);

// One upgrade of a stat: a tenth more, in 32-bit float arithmetic, multiplication first.
float upgradedStat(float stat);

// The fill of entry `entry` of a stat's bar array: entry 1 shows the stat, every other entry the
// stat after one more upgrade. Kept within 0..1 (a stat at or above `max` fills the bar).
float barFill(float stat, float max, int entry);

// An upgrade takes five steps from level 0.
inline constexpr std::int32_t kFullUpgradeLevel = 5;

// Buys `car` with `gold`: false, changing nothing, when it is already bought or the gold does
// not cover its price (tested again at the confirm, so a second press never spends twice).
bool buyVehicle(PlayerCar& car, std::int32_t& gold);
// Upgrades `car` with `cash`: false, changing nothing, when it is locked, fully upgraded or the
// cash does not cover the price. The price stays as it was.
bool upgradeVehicle(PlayerCar& car, std::int32_t& cash);

// How much more than `owned` a price needs; negative when it is covered. 64-bit, so a file's
// extreme numbers cannot overflow the difference.
long long shortfall(std::int32_t price, std::int32_t owned);

// The off-road garage opens on the selected vehicle, or on the last unlocked one when the
// selected is locked; that then becomes the selection (not saved).
void openOnUnlockedVehicle(PlayerDataSerializeable& record);
// Showing an unlocked vehicle makes it the last unlocked one; a locked one changes nothing.
void noteShownVehicle(PlayerDataSerializeable& record);

} // namespace tw::menus
