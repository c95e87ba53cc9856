/*
 * Registers the menu components in a single call, so that scene data can create them.
 */
#include "menus/MenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "menus/CarUnlockPopupMenu.h"
#include "menus/EnvironmentMenus.h"
#include "menus/FreeGoldOffer.h"
#include "menus/LevelSelection.h"
#include "menus/LoadingBar.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuFamily.h"
#include "menus/ModeSelectionMenu.h"
#include "menus/OrbitCameraMenu.h"
#include "menus/OutOfCashMenu.h"
#include "menus/PanelSwitch.h"
#include "menus/RewardPopups.h"
#include "menus/SelectedVehicleLabel.h"
#include "menus/SettingMenuManger.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"

namespace tw::menus {

// A new menu component needs its header included above and its name added to this list. The list
// is alphabetical by type, not by header: BackController, MenuManager, MenuScript and OnBack all
// come from MenuFamily.h.
void registerMenuTypes() {
    registerTypes<BackController, CarUnlockPopupMenu, CongratsPopup, EnviornmentSelectionMenu,
                  EnvironmentLockController, EnvironmentPopupManager, FreeGoldOffer,
                  LevelSelectionMenuManager, LevelUIController, LevelUpMenuManager, LoadingBar,
                  MainMenuManager, MenuManager, MenuScript, ModeSelectionMenu, OnBack,
                  OrbitCameraMenu, OutOfCashMenu, PanelSwitch, RateUIMenuManager,
                  SelectedVehicleLabel, SettingMenuManger, VehicleMenuManager,
                  VehicleMenuManagerOffRoad>();
}

} // namespace tw::menus
