/*
 * Runs a garage where browsing changes the selection at once but the models change over across
 * several frames. browse notes the outgoing and incoming vehicles, writes the selection to the
 * record and raises move; update then drives the old model to the exit before showing the new one.
 * Buttons, prices and bars are redrawn from the record straight away, so they run ahead of the
 * models. Purchases and upgrades share one ending, which saves, refreshes the main menu and
 * redraws the garage before the analytics event goes out.
 */
#include "menus/VehicleMenuManager.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/GarageRules.h"
#include "menus/GarageSupport.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuSupport.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

namespace {

// The position of a bar is handed to barFill because entry 1 shows the present stat and the others
// a preview. A missing bar is skipped without shifting the positions of the rest.
void fillBars(const std::vector<Handle<ui::Image>>& bars, float stat, float max) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (ui::Image* bar = bars[i].get()) {
            bar->setFillAmount(menus::barFill(stat, max, static_cast<int>(i)));
        }
    }
}

} // namespace

void VehicleMenuManager::describe(TypeBuilder<VehicleMenuManager>& t) {
    t.field("back", &VehicleMenuManager::back)
        .field("GarageCars", &VehicleMenuManager::GarageCars)
        .field("menuManger", &VehicleMenuManager::menuManger)
        .field("carLock", &VehicleMenuManager::carLock)
        .field("target", &VehicleMenuManager::target)
        .field("speed", &VehicleMenuManager::speed)
        .field("BuyButton", &VehicleMenuManager::BuyButton)
        .field("UpgradeButton", &VehicleMenuManager::UpgradeButton)
        .field("FullyUpgradedButton", &VehicleMenuManager::FullyUpgradedButton)
        .field("BuyPrice", &VehicleMenuManager::BuyPrice)
        .field("UpgradePrice", &VehicleMenuManager::UpgradePrice)
        .field("SpeedBars", &VehicleMenuManager::SpeedBars)
        .field("AccBars", &VehicleMenuManager::AccBars)
        .field("CtrlBars", &VehicleMenuManager::CtrlBars)
        .field("N2oBars", &VehicleMenuManager::N2oBars)
        .method("loadPreviousCar", &VehicleMenuManager::loadPreviousCar)
        .method("loadNextCar", &VehicleMenuManager::loadNextCar)
        .method("Unlock", &VehicleMenuManager::Unlock)
        .method("upgrade", &VehicleMenuManager::upgrade)
        .method("ShowRewardedAdd", &VehicleMenuManager::ShowRewardedAdd)
        .method("refreshContent", &VehicleMenuManager::refreshContent)
        .method("makeMoveAble", &VehicleMenuManager::makeMoveAble);
}

void VehicleMenuManager::onEnable() {
    // Makes each opening ready to browse, whatever pause was running when the garage last closed.
    isMoveAble = true;
    playerData = menus::liveRecord();
    if (playerData == nullptr) {
        log().warning("no save controller: the garage has no vehicles to show");
        return;
    }
    currentCar = playerData->selectedVehicleNumber();
    show(currentCar);
    refreshContent();
}

void VehicleMenuManager::onDisable() {
    if (SceneObject* shown = model(currentCar)) {
        if (target) {
            shown->transform().setPosition(target->transform().position());
        }
        shown->setActive(false);
    }
}

void VehicleMenuManager::update() {
    // Idle unless browse has started an exchange.
    if (!move) {
        return;
    }
    SceneObject* outgoing = model(previousCar);
    if (outgoing == nullptr || !target) {
        // Nothing to drive off: change over at once.
        move = false;
        isReset = true;
        show(currentCar);
        return;
    }
    const Vec3 exit = target->transform().position();
    const Vec3 at = outgoing->transform().position();
    // browse lowers isReset, so during an exchange the distance decides: at 2.5 units from the
    // exit the model drives on, at 1.9 it is put away. The step is speed times the frame time,
    // which keeps the pace independent of the frame rate.
    if (glm::distance(at, exit) >= kArrivedWithin || isReset) {
        outgoing->transform().setPosition(moveTowards(at, exit, speed * time().deltaTime()));
        return;
    }
    isReset = true;
    move = false;
    // The outgoing model is parked and hidden before the incoming one is shown, all within one
    // update.
    outgoing->transform().setPosition(kParking);
    outgoing->setActive(false);
    show(currentCar);
}

void VehicleMenuManager::loadPreviousCar() {
    browse(menus::previousVehicle(currentCar, maxCars));
}

void VehicleMenuManager::loadNextCar() {
    browse(menus::nextVehicle(currentCar, maxCars));
}

void VehicleMenuManager::browse(int to) {
    if (!isMoveAble || playerData == nullptr) {
        return;
    }
    isMoveAble = false;
    // The method is found by the name registered in describe, so renaming it means changing both
    // places. Presses made during the pause are dropped, not queued.
    invoke("makeMoveAble", kBrowsePause);
    // Must be copied before currentCar is overwritten, since update finds the outgoing model by
    // it. Going from vehicle 2 to 3 leaves previousCar at 2, and currentCar and the record at 3.
    previousCar = currentCar;
    currentCar = to;
    playerData->CurrentSelectedVehicle = currentCar;
    isReset = false;
    move = true;
    // Comes after the selection is written, because the redraw reads it from the record. Nothing
    // is saved here.
    refreshContent();
}

void VehicleMenuManager::makeMoveAble() {
    isMoveAble = true;
}

void VehicleMenuManager::moveCars(int /*prevCar*/, int /*currCar*/) {}

void VehicleMenuManager::refreshContent() {
    const PlayerCar* car =
        playerData != nullptr ? playerData->vehicle(playerData->CurrentSelectedVehicle) : nullptr;
    // A selection without a vehicle leaves the last buttons, prices and bars in place.
    if (car == nullptr) {
        return;
    }
    const menus::GarageButtons buttons = menus::garageButtons(*car);
    menus::setActive(BuyButton, buttons.buy);
    menus::setActive(UpgradeButton, buttons.upgrade);
    menus::setActive(FullyUpgradedButton, buttons.fullyUpgraded);
    menus::setActive(carLock, buttons.lock);
    menus::showNumber(BuyPrice, car->UnlockPrice);
    menus::showNumber(UpgradePrice, car->UpgradePrice);
    fillBars(SpeedBars, car->Speed, MAX_SPEED);
    fillBars(AccBars, car->Acceleration, MAX_ACC);
    fillBars(CtrlBars, car->Control, MAX_CTRL);
    fillBars(N2oBars, car->N2O, MAX_N2O);
}

void VehicleMenuManager::Unlock() {
    if (playerData == nullptr) {
        return;
    }
    // The save, the redraw and the event follow only when the purchase yields an id.
    if (const auto id = menus::buySelectedVehicle(*playerData)) {
        afterSpending();
        AnalyticsScript::send(analytics::Unlock(*id));
    }
}

void VehicleMenuManager::upgrade() {
    PlayerCar* car =
        playerData != nullptr ? playerData->vehicle(playerData->CurrentSelectedVehicle) : nullptr;
    if (car == nullptr) {
        return;
    }
    // Tested again at the confirm: a second press, or cash spent since the pop-up opened, must
    // never spend twice or drive the balance below zero.
    if (!menus::upgradeVehicle(*car, playerData->PlayerCash)) {
        // An upgrade can be refused for several reasons. A locked or fully upgraded vehicle is
        // passed over silently; what remains is too little cash, which opens the shortfall pop-up.
        if (!car->isLocked && !car->isFullyUpgraded) {
            menus::showUpgradeShortfall();
        }
        return;
    }
    afterSpending();
    AnalyticsScript::send(analytics::Upgrade(car->ID));
}

// The record must already hold the new balance and vehicle state when this is called, since it is
// saved first and both refreshes follow. The main menu is optional.
void VehicleMenuManager::afterSpending() {
    menus::saveRecord();
    if (MainMenuManager* menu = menuManger.get()) {
        menu->RefreshData();
    }
    refreshContent();
}

void VehicleMenuManager::ShowRewardedAdd() {
    menus::requestGarageVideo();
}

// The result can be null, so each caller tests it before use.
SceneObject* VehicleMenuManager::model(int car) const {
    return menus::garageModel(GarageCars, car);
}

void VehicleMenuManager::show(int car) {
    if (SceneObject* shown = model(car)) {
        // The animator is enabled before the model is activated, so it is already on when the
        // model appears.
        if (auto* animator = shown->getComponentInChildren<Animator>(true)) {
            animator->setEnabled(true);
        }
        shown->setActive(true);
    }
}

} // namespace tw
