#pragma once

#include "menus/MenuNames.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tw {
struct PlayerDataSerializeable;
}

// The menus' decisions as plain functions: the components call them, then switch panels, save
// and send events.
namespace tw::menus {

// What one press of the back key does.
enum class BackStep {
    ClosePopUp,   // a pop-up is open: close it and nothing else
    PreviousMenu, // drop the menu on screen and show the one below it
    Quit,         // only the start menu is left: hand the quit request to the host
};
BackStep backStep(bool isSubMenuVisible, std::size_t stackSize);

// The pop-up a purchase or upgrade goes to: its confirmation when the balance covers the price
// (an exact balance does), the out-of-cash pop-up otherwise.
SubMenuNames carUnlockRoute(int gold, int price);
SubMenuNames carUpgradeRoute(int cash, int price);
SubMenuNames environmentUnlockRoute(int gold, int price);

// The two steering switches of the driving kit for a steering choice: 0 touch buttons, 1 tilt,
// 2 steering wheel; none for any other value, which changes nothing.
struct SteeringSwitches {
    bool accelerometer = false;
    bool wheel = false;
    bool operator==(const SteeringSwitches&) const = default;
};
std::optional<SteeringSwitches> steeringSwitches(int index);

// The locked mode opens once the player has unlocked level 4.
bool lockedModeOpen(int lastUnlockedLevel);

// The marks and the enabled switch of one level button.
struct LevelButtonLook {
    bool current = false;    // the selected level
    bool freeLocked = false; // the next level, offered for a video
    bool locked = false;     // the lock sign
    bool enabled = false;
    bool operator==(const LevelButtonLook&) const = default;
};
LevelButtonLook levelButtonLook(int levelID, int lastUnlockedLevel, int selectedLevel,
                                bool videoReady);

// What pressing a level button does.
enum class LevelClick { Play, OfferUnlock, Nothing };
LevelClick levelClick(int level, int lastUnlockedLevel);

// What pressing an environment button does. An environment whose record is missing or does not
// carry its own number counts as unlocked.
enum class EnvironmentClick { Enter, ConfirmPurchase, OutOfCash };
EnvironmentClick environmentClick(const PlayerDataSerializeable& record, int environment);

// The scene that plays environment 1, 2 or 3; none for any other number.
std::optional<std::string_view> environmentScene(int environment);

} // namespace tw::menus
