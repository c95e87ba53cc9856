#pragma once

#include "engine/serial/List.h"

#include <cstdint>
#include <optional>

namespace tw {

// One vehicle of the player's garage, in the save file. The garage's rules change it.
struct PlayerCar {
    std::int32_t ID = 0;
    std::int32_t UnlockPrice = 0;  // gold
    std::int32_t UpgradePrice = 0; // cash, per upgrade
    std::int32_t UpgradeLevel = 0; // upgrades done
    float Speed = 0.0f;
    float Acceleration = 0.0f;
    float Control = 0.0f;
    float N2O = 0.0f;
    bool isLocked = false; // not yet bought
    bool isFullyUpgraded = false;

    bool operator==(const PlayerCar&) const = default;
};

// One environment, in the save file. The environment menu's rules change it.
struct PlayerEnvironment {
    std::int32_t ID = 0;
    std::int32_t UnlockPrice = 0; // gold
    bool isLocked = false;

    bool operator==(const PlayerEnvironment&) const = default;
};

// The player's lasting progress: the one record the save file holds. The values are those of
// a record made in memory; the first run then takes gold, cash and the lists from the scene's
// default data. Vehicle, environment and level numbers count from 1.
struct PlayerDataSerializeable {
    std::int32_t PlayerGold = 10000;
    std::int32_t PlayerCash = 100000;
    std::int32_t Rank = 1;
    std::int32_t xpoints = 0;
    std::optional<serial::List<PlayerCar>> CarsList;
    std::optional<serial::List<PlayerEnvironment>> envioronmentList;
    std::int32_t CurrentSelectedVehicle = 1;
    std::int32_t LastUnlockedVehicle = 1;
    std::int32_t CurrentMode = 1;
    std::int32_t CurrentEnvironment = 1;
    std::int32_t SelectedControl = 0;
    bool isSoundOn = true;
    bool isPromoClicked = false;
    std::int32_t currentSelectLevel = 1;
    bool isRateUSDone = false;
    std::int32_t LastUnlockedLevel = 1;
    float BestTime = 500000.0f;
    bool isNotFirstTime = false;

    bool operator==(const PlayerDataSerializeable&) const = default;

    // Numbers read from a file may lie outside what they number. These give the number to use,
    // brought into range; the stored fields keep what the file said.
    std::int32_t vehicleCount() const;
    std::int32_t environmentCount() const;
    std::int32_t selectedVehicleNumber() const;     // 1 .. vehicleCount(), 1 without vehicles
    std::int32_t lastUnlockedVehicleNumber() const; // 1 .. vehicleCount(), 1 without vehicles
    std::int32_t environmentNumber() const;         // 1 .. environmentCount(), 1 without any
    std::int32_t selectedLevelNumber() const;       // 1 .. kLevelCount
    std::int32_t lastUnlockedLevelNumber() const;   // 1 .. kLevelCount

    // Vehicle or environment number `number` (from 1); nullptr when there is no such entry.
    PlayerCar* vehicle(std::int32_t number);
    const PlayerCar* vehicle(std::int32_t number) const;
    PlayerEnvironment* environment(std::int32_t number);
    const PlayerEnvironment* environment(std::int32_t number) const;
};

} // namespace tw
