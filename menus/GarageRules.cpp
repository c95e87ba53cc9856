/*
 * Works out browsing, button states, stat growth and payments purely on the values and records
 * passed in. The preview bars and upgradeVehicle share upgradedStat, so a preview is based on the
 * same value an upgrade then stores. Purchases test every condition before their first change,
 * which is what keeps a refused one free of side effects.
 */
#include "menus/GarageRules.h"

#include "core/PlayerDataSerializeable.h"
#include "core/Saturating.h"

#include <algorithm>

namespace tw::menus {

namespace {

// A count of 0 or less is treated as 1, because std::clamp needs a lower bound that is not above
// its upper one.
int inRange(int number, int count) {
    return std::clamp(number, 1, std::max(count, 1));
}

} // namespace

// With 5 vehicles, 3 gives 4 and 5 gives 1; an out-of-range 9 becomes 5 first and so gives 1 too.
int nextVehicle(int current, int count) {
    const int number = inRange(current, count);
    return number >= count ? 1 : number + 1;
}

int previousVehicle(int current, int count) {
    const int number = inRange(current, count);
    return number <= 1 ? std::max(count, 1) : number - 1;
}

GarageButtons garageButtons(const PlayerCar& car) {
    // The lock is tested first, so a locked vehicle shows the buy button whatever its upgrade flag
    // says.
    if (car.isLocked) {
        return {.buy = true, .lock = true};
    }
    if (car.isFullyUpgraded) {
        return {.fullyUpgraded = true};
    }
    return {.upgrade = true};
}

float upgradedStat(float stat) {
    // Float throughout: the stored stats are the ones a 32-bit game computes, 110 then 121.
    const float tenth = stat * 10.0f / 100.0f;
    return stat + tenth;
}

// With stat 100 and max 200, entry 1 fills 0.5 and the others 0.55.
float barFill(float stat, float max, int entry) {
    const float shown = entry == 1 ? stat : upgradedStat(stat);
    const float fill = shown / max;
    // A bar with no maximum, or a stat that is not a number, shows empty rather than garbage.
    if (!(fill >= 0.0f)) {
        return 0.0f;
    }
    return std::min(fill, 1.0f);
}

bool buyVehicle(PlayerCar& car, std::int32_t& gold) {
    if (!car.isLocked || gold < car.UnlockPrice) {
        return false;
    }
    gold = saturatingSub(gold, car.UnlockPrice);
    car.isLocked = false;
    return true;
}

// The stats compound, since each step starts from the stored value. Going from level 4 to 5 sets
// isFullyUpgraded, and that flag, not the level, refuses the next call.
bool upgradeVehicle(PlayerCar& car, std::int32_t& cash) {
    if (car.isLocked || car.isFullyUpgraded || cash < car.UpgradePrice) {
        return false;
    }
    cash = saturatingSub(cash, car.UpgradePrice);
    addSaturating(car.UpgradeLevel, 1);
    car.Speed = upgradedStat(car.Speed);
    car.Acceleration = upgradedStat(car.Acceleration);
    car.Control = upgradedStat(car.Control);
    car.N2O = upgradedStat(car.N2O);
    if (car.UpgradeLevel >= kFullUpgradeLevel) {
        car.isFullyUpgraded = true;
    }
    return true;
}

long long shortfall(std::int32_t price, std::int32_t owned) {
    return static_cast<long long>(price) - owned;
}

// A selection with no vehicle record is left as it is.
void openOnUnlockedVehicle(PlayerDataSerializeable& record) {
    const PlayerCar* selected = record.vehicle(record.CurrentSelectedVehicle);
    if (selected != nullptr && selected->isLocked) {
        record.CurrentSelectedVehicle = record.LastUnlockedVehicle;
    }
}

void noteShownVehicle(PlayerDataSerializeable& record) {
    const PlayerCar* selected = record.vehicle(record.CurrentSelectedVehicle);
    if (selected != nullptr && !selected->isLocked) {
        record.LastUnlockedVehicle = record.CurrentSelectedVehicle;
    }
}

} // namespace tw::menus
