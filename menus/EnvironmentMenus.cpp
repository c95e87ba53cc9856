/*
 * Lets the player pick, buy and enter an environment, and shows prices and locks for them.
 * SelectEnviornMent() stores the clicked id as CurrentEnvironment, then opens a pop-up or loads
 * the scene. The purchase pop-up and UnlockEnviornment() take no id of their own: they read
 * CurrentEnvironment, so a selection has to come first. After a purchase the unlock hands back to
 * SelectEnviornMent() to go in.
 */
#include "menus/EnvironmentMenus.h"

#include "core/PlayerDataSerializeable.h"
#include "core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuRules.h"
#include "menus/MenuSupport.h"
#include "menus/OutOfCashMenu.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

namespace {

void showSubMenu(SubMenuNames popUp) {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
        menu->showSubMenu(popUp);
    }
}

void showOutOfCash() {
    // The flag is static and would otherwise keep whatever an earlier visit to this pop-up left in
    // it.
    OutOfCashMenu::isCarBuy = false;
    showSubMenu(SubMenuNames::OUT_OF_CASH);
}

} // namespace

void EnviornmentSelectionMenu::describe(TypeBuilder<EnviornmentSelectionMenu>& t) {
    t.field("menuManger", &EnviornmentSelectionMenu::menuManger)
        .method("SelectEnviornMent", &EnviornmentSelectionMenu::SelectEnviornMent)
        .method("UnlockEnviornment", &EnviornmentSelectionMenu::UnlockEnviornment);
}

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
    PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        log().warning("no save controller: no environment can be chosen");
        return;
    }
    // Stored before the click is judged, because the price pop-up and the unlock both look the
    // environment up by it. It stays set even if the player does not buy.
    record->CurrentEnvironment = id;
    switch (menus::environmentClick(*record, id)) {
    case menus::EnvironmentClick::ConfirmPurchase:
        showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
        return;
    case menus::EnvironmentClick::OutOfCash:
        showOutOfCash();
        return;
    case menus::EnvironmentClick::Enter:
        break;
    }
    // Reached only on Enter; the other outcomes have returned after opening their pop-up.
    const auto scene = menus::environmentScene(id);
    if (!scene) {
        // Without a scene to load, a loading pop-up would never go away.
        log().error("there is no environment " + std::to_string(id) + ": nothing to load");
        return;
    }
    scenes().load(*scene);
    showSubMenu(SubMenuNames::LOADING);
    AnalyticsScript::send(analytics::SelectEnviroment(id));
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
    PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr) {
        return;
    }
    const int id = record->CurrentEnvironment;
    PlayerEnvironment* environment = record->environment(id);
    if (environment == nullptr) {
        log().error("there is no environment " + std::to_string(id) + " to buy");
        return;
    }
    // Tested again at the confirm: a second press, or gold spent since the pop-up opened, must
    // never spend twice or drive the balance below zero.
    if (!environment->isLocked) {
        // Already owned, so the press simply enters, with no charge.
        SelectEnviornMent(id);
        return;
    }
    if (menus::environmentUnlockRoute(record->PlayerGold, environment->UnlockPrice) ==
        SubMenuNames::OUT_OF_CASH) {
        showOutOfCash();
        return;
    }
    // Gold and lock change together before the save, so the stored record holds both or neither.
    // The lock must also be open before SelectEnviornMent() below, which judges the click from
    // this same record.
    record->PlayerGold = saturatingSub(record->PlayerGold, environment->UnlockPrice);
    environment->isLocked = false;
    menus::saveRecord();
    // Refreshed after the deduction, so the menu is asked to update once the new balance is in the
    // record.
    if (MainMenuManager* menu = menuManger.get()) {
        menu->RefreshData();
    }
    // The selection event goes out from inside this call, ahead of the unlock event that follows.
    SelectEnviornMent(id);
    AnalyticsScript::send(analytics::UnlockEnviroment(id));
}

void EnvironmentLockController::describe(TypeBuilder<EnvironmentLockController>& t) {
    t.field("EnvironmentId", &EnvironmentLockController::EnvironmentId)
        .field("lockOverLay", &EnvironmentLockController::lockOverLay)
        .field("priceText", &EnvironmentLockController::priceText);
}

// The overlay is only ever switched off here: for a locked or unknown environment it stays as it
// was, while the price is written whether or not the environment is locked.
void EnvironmentLockController::onEnable() {
    const PlayerDataSerializeable* record = menus::liveRecord();
    if (record == nullptr || !record->envioronmentList) {
        return;
    }
    if (const PlayerEnvironment* environment = record->environment(EnvironmentId)) {
        menus::showNumber(priceText, environment->UnlockPrice);
    }
    for (const auto& entry : *record->envioronmentList) {
        // List entries may be null, hence the test before reading the ID.
        if (entry && entry->ID == EnvironmentId && !entry->isLocked) {
            menus::setActive(lockOverLay, false);
        }
    }
}

void EnvironmentPopupManager::describe(TypeBuilder<EnvironmentPopupManager>& t) {
    t.field("requiredCoins", &EnvironmentPopupManager::requiredCoins);
}

// Shows the price of the environment last clicked, since SelectEnviornMent() sets
// CurrentEnvironment before it opens a pop-up. If the record has no such environment, the label
// keeps its text.
void EnvironmentPopupManager::onEnable() {
    playerData = menus::liveRecord();
    if (playerData == nullptr) {
        return;
    }
    if (const PlayerEnvironment* environment =
            playerData->environment(playerData->CurrentEnvironment)) {
        menus::showNumber(requiredCoins, environment->UnlockPrice);
    }
}

} // namespace tw
