#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace tw {

// One vehicle of the first-run garage, carried in scene data.
class DataContainerCar : public Component {
    TW_COMPONENT(DataContainerCar)
public:
    static void describe(TypeBuilder<DataContainerCar>& t);

    std::int32_t ID = 0;
    std::int32_t UnlockPrice = 0;
    std::int32_t UpgradePrice = 0;
    std::int32_t UpgradeLevel = 0;
    float Speed = 0.0f;
    float Acceleration = 0.0f;
    float Control = 0.0f;
    float N2O = 0.0f;
    bool isLocked = false;
    bool isFullyUpgraded = false; // not carried over: every vehicle starts with room to upgrade
};

// One environment of the first run, carried in scene data.
class PlayerEnvironmentDefaultData : public Component {
    TW_COMPONENT(PlayerEnvironmentDefaultData)
public:
    static void describe(TypeBuilder<PlayerEnvironmentDefaultData>& t);

    std::int32_t ID = 0;
    std::int32_t UnlockPrice = 0;
    bool isLocked = false;
};

// The first-run values of the player record; read only when there is no save file yet.
class PlayerData : public Component {
    TW_COMPONENT(PlayerData)
public:
    static void describe(TypeBuilder<PlayerData>& t);

    std::int32_t PlayerGold = 100;
    std::int32_t PlayerCash = 100;
    std::int32_t CurrentPlayerLevel = 1; // not read
    std::int32_t CurrentMode = 1;        // not read
    // In vehicle and environment number order.
    std::vector<Handle<DataContainerCar>> CarsList;
    std::vector<Handle<PlayerEnvironmentDefaultData>> envioronmentList;
};

} // namespace tw
