/*
 * Turns presses on level buttons into a started level, an unlock offer or nothing, and redraws the
 * buttons after an unlock. A playable press stores the level in the live record and in MConstants,
 * then SelectEnviornMent sets the environment, schedules LoadLevel and opens the loading pop-up.
 * An unlock takes the way round through the ads: the button raises a flag and asks for a video,
 * and the callback registered in awake runs UnlockLevel. Methods that act on a press or reward
 * fetch the live record anew instead of using playerData, which onEnable fills.
 */
#include "menus/LevelSelection.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuRules.h"
#include "menus/MenuSupport.h"
#include "services/AdEmpty.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

namespace {

void showSubMenu(SubMenuNames popUp) {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
        menu->showSubMenu(popUp);
    }
}

} // namespace

// The strings are the names methods are found by: SelectEnviornMent invokes "LoadLevel" by name,
// so a rename has to change both places. The cast picks the overload that takes a SceneObject.
void LevelSelectionMenuManager::describe(TypeBuilder<LevelSelectionMenuManager>& t) {
    t.field("menuManger", &LevelSelectionMenuManager::menuManger)
        .field("levelsList", &LevelSelectionMenuManager::levelsList)
        .method("onLevelClick", static_cast<void (LevelSelectionMenuManager::*)(SceneObject*)>(
                                    &LevelSelectionMenuManager::onLevelClick))
        .method("SelectEnviornMent", &LevelSelectionMenuManager::SelectEnviornMent)
        .method("LoadLevel", &LevelSelectionMenuManager::LoadLevel)
        .method("UnlockLevelButtonClik", &LevelSelectionMenuManager::UnlockLevelButtonClik)
        .method("UnlockLevel", &LevelSelectionMenuManager::UnlockLevel);
}

void LevelSelectionMenuManager::awake() {
    Instance = this;
    // A completed level-unlock video pays here.
    AdsManager::unlockLevelReward = {this, [this] { UnlockLevel(); }};
}

// Copies the record's selection into MConstants, so code that reads the level number from there
// agrees with the record once this menu is enabled.
void LevelSelectionMenuManager::onEnable() {
    playerData = menus::liveRecord();
    if (playerData != nullptr) {
        MConstants::CurrentLevelNumber = playerData->currentSelectLevel;
    }
}

void LevelSelectionMenuManager::onLevelClick(SceneObject* button) {
    LevelUIController* controller =
        button != nullptr ? button->getComponent<LevelUIController>() : nullptr;
    if (controller == nullptr) {
        log().warning("a level button without its LevelUIController was pressed");
        return;
    }
    onLevelClick(*controller);
}

void LevelSelectionMenuManager::onLevelClick(LevelUIController& LUIControllr) {
    // This runs before the level is judged, so even a press that leads to nothing makes the call.
    // MainMenuManager's back handling passes false to the same method.
    if (AdEmpty* bridge = AdEmpty::Instance.get()) {
        bridge->ADShowNative(true);
    }
    PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        return;
    }
    const int level = LUIControllr.levelID;
    switch (menus::levelClick(level, record->LastUnlockedLevel)) {
    case menus::LevelClick::Play:
        // The choice goes into the live record only; this path does not save it. Both copies must
        // be set before SelectEnviornMent, whose event reads the number from MConstants.
        record->currentSelectLevel = level;
        MConstants::CurrentLevelNumber = level;
        SelectEnviornMent();
        break;
    case menus::LevelClick::OfferUnlock:
        showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
        break;
    case menus::LevelClick::Nothing:
        break;
    }
}

void LevelSelectionMenuManager::SelectEnviornMent() {
    AnalyticsScript::send(analytics::level_start(MConstants::CurrentLevelNumber));
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        record->CurrentEnvironment = 1;
    }
    // The call is scheduled with no delay, and the loading pop-up is opened right after it.
    // LoadLevel takes that pop-up down again if it finds no scene.
    invoke("LoadLevel", 0.0f);
    showSubMenu(SubMenuNames::LOADING);
}

void LevelSelectionMenuManager::LoadLevel() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    // Without a record, 0 goes through the same scene lookup as a stored environment number.
    const int environment = record != nullptr ? record->CurrentEnvironment : 0;
    const auto scene = menus::environmentScene(environment);
    if (!scene) {
        // Nothing would ever replace the loading pop-up.
        log().error("there is no environment " + std::to_string(environment) +
                    ": the level cannot be loaded");
        if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
            menu->CloseSubMenu();
        }
        return;
    }
    menus::loadSceneAsync(engine(), *scene);
}

void LevelSelectionMenuManager::UnlockLevelButtonClik() {
    // The flag is set before the request because free-gold requests share it and set it to false.
    AdsManager::isUnLockLevel = true;
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardedAdd();
    }
}

void LevelSelectionMenuManager::UnlockLevel() {
    PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        return;
    }
    // A reward that comes in once every level is open unlocks nothing more.
    if (record->LastUnlockedLevel >= kLevelCount) {
        return;
    }
    // The check above keeps this increment below kLevelCount + 1, so it cannot overflow. The
    // selected level has no such check here, hence the saturating add. With level 4 both unlocked
    // and selected, both become 5.
    ++record->LastUnlockedLevel;
    addSaturating(record->currentSelectLevel, 1);
    // The save comes before the redraw, so the unlock is handed to the save step before any button
    // shows it.
    menus::saveRecord();
    MConstants::CurrentLevelNumber = record->currentSelectLevel;
    for (const Handle<LevelUIController>& button : levelsList) {
        if (button) {
            button->RefreshState();
        }
    }
}

void LevelUIController::describe(TypeBuilder<LevelUIController>& t) {
    t.field("levelID", &LevelUIController::levelID)
        .field("currentImage", &LevelUIController::currentImage)
        .field("freeLockedImage", &LevelUIController::freeLockedImage)
        .field("lockImage", &LevelUIController::lockImage)
        .field("levelButton", &LevelUIController::levelButton)
        .field("levelNoText", &LevelUIController::levelNoText)
        .method("RefreshState", &LevelUIController::RefreshState);
}

// The number is written here only; RefreshState redraws the state alone, so a levelID changed
// later would not show until the next enable.
void LevelUIController::onEnable() {
    playerData = menus::liveRecord();
    menus::showNumber(levelNoText, levelID);
    RefreshState();
}

void LevelUIController::RefreshState() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        return;
    }
    // Ad readiness is sampled at this moment and counts as false without an ads object. Nothing
    // here watches it afterwards, so the button keeps its look until the next refresh.
    const AdsManager* ads = AdsManager::instance.get();
    const menus::LevelButtonLook look =
        menus::levelButtonLook(levelID, record->LastUnlockedLevel, record->currentSelectLevel,
                               ads != nullptr && ads->isAdReady());
    menus::setActive(freeLockedImage, look.freeLocked);
    menus::setActive(lockImage, look.locked);
    menus::setActive(currentImage, look.current);
    if (ui::Button* button = levelButton.get()) {
        button->setInteractable(look.enabled);
    }
}

} // namespace tw
