/*
 * Numbers the menu scene's menus and pop-ups and pairs each value with its text name. The numbers
 * serve as list positions and the enumNames overloads supply the names, so both enums, their
 * counts and their name tables have to change together.
 */
#pragma once

#include "engine/core/FieldTraits.h"

#include <array>
#include <cstdint>

namespace tw {

// The menu scene's top-level menus; each value is also its panel's place in the main menu's
// panel list.
enum class MenuNames : std::int32_t {
    // Values run from 0 without gaps because they index the panel list. Scene bindings also pass
    // these numbers, so a new menu belongs at the end; inserting one would shift every later
    // panel.
    MAIN_MENU = 0,
    VEHICLE_MENU = 1,
    MODE_SELCT_MENU = 2,
    ENVIORNMENT_SELECTION = 3,
};

// The menu scene's pop-ups; each value is also its panel's place in the pop-up list.
enum class SubMenuNames : std::int32_t {
    SETTING_MENU = 0,
    CAR_UNLOCK_POPUP = 1,
    CAR_UPGRADE_POPUP = 2,
    OUT_OF_CASH = 3,
    ENV_UNLOCK_POPUP = 4,
    LOADING = 5,
    CONGRATS_POPUP = 6,
    FREE_GOLD_POPUP = 7,
    LEVEL_UP = 8,
    LEVEL_UNLOCK_POPUP = 9,
    NO_VIDEO_POPUP = 10,
    VIEWING_AD = 11,
};

// These counts fix the array sizes below. One row more than the count fails to compile, while a
// count set too high leaves blank entries at the end.
inline constexpr int kMenuCount = 4;
inline constexpr int kSubMenuCount = 12;

// The unnamed argument only selects the overload by its type; its value is ignored and the full
// table is returned.
constexpr std::array<EnumName<MenuNames>, kMenuCount> enumNames(MenuNames) {
    return {{{MenuNames::MAIN_MENU, "MAIN_MENU"},
             {MenuNames::VEHICLE_MENU, "VEHICLE_MENU"},
             {MenuNames::MODE_SELCT_MENU, "MODE_SELCT_MENU"},
             {MenuNames::ENVIORNMENT_SELECTION, "ENVIORNMENT_SELECTION"}}};
}

constexpr std::array<EnumName<SubMenuNames>, kSubMenuCount> enumNames(SubMenuNames) {
    return {{{SubMenuNames::SETTING_MENU, "SETTING_MENU"},
             {SubMenuNames::CAR_UNLOCK_POPUP, "CAR_UNLOCK_POPUP"},
             {SubMenuNames::CAR_UPGRADE_POPUP, "CAR_UPGRADE_POPUP"},
             {SubMenuNames::OUT_OF_CASH, "OUT_OF_CASH"},
             {SubMenuNames::ENV_UNLOCK_POPUP, "ENV_UNLOCK_POPUP"},
             {SubMenuNames::LOADING, "LOADING"},
             {SubMenuNames::CONGRATS_POPUP, "CONGRATS_POPUP"},
             {SubMenuNames::FREE_GOLD_POPUP, "FREE_GOLD_POPUP"},
             {SubMenuNames::LEVEL_UP, "LEVEL_UP"},
             {SubMenuNames::LEVEL_UNLOCK_POPUP, "LEVEL_UNLOCK_POPUP"},
             {SubMenuNames::NO_VIDEO_POPUP, "NO_VIDEO_POPUP"},
             {SubMenuNames::VIEWING_AD, "VIEWING_AD"}}};
}

} // namespace tw
