/*
 * Joins the garage rules to the scene's models, the pop-ups and the ads. Before the out-of-cash
 * pop-up opens, a static flag in OutOfCashMenu records whether a purchase or an upgrade fell
 * short. Nothing here saves the record, so a caller that gets an ID back still has that to do.
 */
#include "menus/GarageSupport.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/core/SceneObject.h"
#include "menus/GarageRules.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw::menus {

namespace {

void showOutOfCash() {
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
        menu->showSubMenu(SubMenuNames::OUT_OF_CASH);
    }
}

} // namespace

// Vehicle 1 is models[0]. For vehicle 0 the index wraps to a huge value, but the car >= 1 test
// rejects it before any lookup.
SceneObject* garageModel(const std::vector<Handle<SceneObject>>& models, int car) {
    const auto index = static_cast<std::size_t>(car - 1);
    return car >= 1 && index < models.size() ? models[index].get() : nullptr;
}

std::optional<int> buySelectedVehicle(PlayerDataSerializeable& record) {
    PlayerCar* car = record.vehicle(record.CurrentSelectedVehicle);
    if (car == nullptr || !car->isLocked) {
        return std::nullopt;
    }
    if (!buyVehicle(*car, record.PlayerGold)) {
        OutOfCashMenu::isCarBuy = true;
        showOutOfCash();
        return std::nullopt;
    }
    return car->ID;
}

void showUpgradeShortfall() {
    OutOfCashMenu::isCarUpgrade = true;
    showOutOfCash();
}

void requestGarageVideo() {
    AdsManager::isUnLockLevel = false;
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardedAdd();
    }
    // The event is sent even when there was no ads object to ask.
    AnalyticsScript::send(analytics::ShowRewardedAdd());
}

} // namespace tw::menus
