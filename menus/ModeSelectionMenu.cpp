/*
 * Carries out the player's mode choice and runs the menu advertisement when the panel opens. A
 * button's number goes through SelectMode to LoadLevel, which either starts an asynchronous scene
 * load or moves the main menu on to environment selection. The chosen mode is left in
 * MConstants::CurrentGameMode, and free mode also writes its environment to the save record. The
 * main menu, advertisement service and record are looked up on each use and may be absent.
 */
#include "menus/ModeSelectionMenu.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/core/Engine.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuRules.h"
#include "menus/MenuSupport.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

void ModeSelectionMenu::describe(TypeBuilder<ModeSelectionMenu>& t) {
    t.field("endlessModeInfo", &ModeSelectionMenu::endlessModeInfo)
        .field("lockOverlay", &ModeSelectionMenu::lockOverlay)
        .method("SelectMode", &ModeSelectionMenu::SelectMode)
        .method("LoadLevel", &ModeSelectionMenu::LoadLevel)
        .method("showEndlessLockInfo", &ModeSelectionMenu::showEndlessLockInfo)
        .method("hideEndlessLockInfo", &ModeSelectionMenu::hideEndlessLockInfo)
        .method("showAd", &ModeSelectionMenu::showAd);
}

void ModeSelectionMenu::onEnable() {
    const AdsManager* ads = AdsManager::instance.get();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    // The main menu is required as well as a ready advertisement, because the covering pop-up is
    // shown through it.
    if (ads != nullptr && ads->isMenuAdReadyToShow() && menu != nullptr) {
        menu->showSubMenu(SubMenuNames::VIEWING_AD);
        // The string is the name describe registers for showAd; keep the two alike. The 0.5 delay
        // leaves the pop-up on screen before the advertisement is requested.
        invoke("showAd", 0.5f);
    }
    const PlayerDataSerializeable* record = menus::liveRecord();
    if (record != nullptr && menus::lockedModeOpen(record->LastUnlockedLevel)) {
        // Never covered again here: an unlock is never taken back.
        menus::setActive(lockOverlay, false);
    }
}

void ModeSelectionMenu::showAd() {
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->showChartBoostInterstial();
    }
    // Kept outside the advertisement check, so the pop-up is closed even if the service has gone
    // since onEnable.
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
        menu->CloseSubMenu();
    }
}

void ModeSelectionMenu::showEndlessLockInfo() {
    menus::setActive(endlessModeInfo, true);
}

void ModeSelectionMenu::hideEndlessLockInfo() {
    menus::setActive(endlessModeInfo, false);
}

void ModeSelectionMenu::SelectMode(int id) {
    // The event follows the action and is sent for every id, including one that LoadLevel ignores.
    LoadLevel(id);
    AnalyticsScript::send(analytics::SelectMode(id));
}

void ModeSelectionMenu::LoadLevel(int id) {
    MainMenuManager* menu = MainMenuManager::Instance.get();
    switch (id) {
    case 1:
        MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
        if (menu != nullptr) {
            menu->showSubMenu(SubMenuNames::LOADING);
        }
        if (PlayerDataSerializeable* record = menus::liveRecord()) {
            // Must agree with the Env_3 scene loaded below. It is saved before the load starts, so
            // the stored record already names the new environment.
            record->CurrentEnvironment = 3;
            menus::saveRecord();
        }
        menus::loadSceneAsync(engine(), MConstants::Env_3);
        break;
    case 2:
        MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
        // No scene is loaded here; the environment menu takes over from this point.
        if (menu != nullptr) {
            menu->showMenu(MenuNames::ENVIORNMENT_SELECTION);
        }
        break;
    case 3:
        menus::loadSceneAsync(engine(), MConstants::Env_3);
        break;
    default:
        break;
    }
}

} // namespace tw
