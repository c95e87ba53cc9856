#include "menus/MenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "menus/EnvironmentMenus.h"
#include "menus/FreeGoldOffer.h"
#include "menus/LevelSelection.h"
#include "menus/LoadingBar.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuFamily.h"
#include "menus/ModeSelectionMenu.h"
#include "menus/OutOfCashMenu.h"
#include "menus/PanelSwitch.h"
#include "menus/RewardPopups.h"
#include "menus/SelectedVehicleLabel.h"
#include "menus/SettingMenuManger.h"

namespace tw::menus {

void registerMenuTypes() {
    registerTypes<BackController, CongratsPopup, EnviornmentSelectionMenu,
                  EnvironmentLockController, EnvironmentPopupManager, FreeGoldOffer,
                  LevelSelectionMenuManager, LevelUIController, LevelUpMenuManager, LoadingBar,
                  MainMenuManager, MenuManager, MenuScript, ModeSelectionMenu, OnBack,
                  OutOfCashMenu, PanelSwitch, RateUIMenuManager, SelectedVehicleLabel,
                  SettingMenuManger>();
}

} // namespace tw::menus
