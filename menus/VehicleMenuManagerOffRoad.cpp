/*
 * Runs a garage where one call of browse completes the whole exchange: it hides the old model,
 * shows the new one and redraws, with no per-frame work. The selection lives both in currentCar,
 * which picks the model, and in the record, which the redraw reads, so the two must change
 * together. A short pause after each accepted press holds off the next until makeMoveAble ends it.
 * A purchase is saved before the main menu and the garage are refreshed.
 */
#include "menus/VehicleMenuManagerOffRoad.h"

#include "core/PlayerDataSerializeable.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "menus/GarageRules.h"
#include "menus/GarageSupport.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuSupport.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

void VehicleMenuManagerOffRoad::describe(TypeBuilder<VehicleMenuManagerOffRoad>& t) {
    t.field("menuManger", &VehicleMenuManagerOffRoad::menuManger)
        .field("carLock", &VehicleMenuManagerOffRoad::carLock)
        .field("BuyPrice", &VehicleMenuManagerOffRoad::BuyPrice)
        .field("GarageCars", &VehicleMenuManagerOffRoad::GarageCars)
        .field("BuyButton", &VehicleMenuManagerOffRoad::BuyButton)
        .method("loadPreviousCar", &VehicleMenuManagerOffRoad::loadPreviousCar)
        .method("loadNextCar", &VehicleMenuManagerOffRoad::loadNextCar)
        .method("makeMoveAble", &VehicleMenuManagerOffRoad::makeMoveAble)
        .method("refreshContent", &VehicleMenuManagerOffRoad::refreshContent)
        .method("Unlock", &VehicleMenuManagerOffRoad::Unlock)
        .method("ShowRewardedAdd", &VehicleMenuManagerOffRoad::ShowRewardedAdd);
}

void VehicleMenuManagerOffRoad::onEnable() {
    playerData = menus::liveRecord();
    maxCars = static_cast<int>(GarageCars.size());
    // Resizing keeps the flags already set and adds false ones for new models. Starting afresh on
    // each opening would lift models again that already stand at display height.
    lifted_.resize(GarageCars.size(), false);
    if (playerData == nullptr) {
        log().warning("no save controller: the garage has no vehicles to show");
        return;
    }
    // Must run before currentCar is read, since it settles which vehicle the garage opens on.
    menus::openOnUnlockedVehicle(*playerData);
    currentCar = playerData->CurrentSelectedVehicle;
    if (SceneObject* shown = model(currentCar)) {
        shown->setActive(true);
    }
    refreshContent();
    // Reached only with a player record, and skipped if there is no ads manager.
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->RequestBanner();
    }
}

void VehicleMenuManagerOffRoad::onDisable() {
    // Hiding one model is enough, because browse has already hidden the one before it.
    if (SceneObject* shown = model(currentCar)) {
        shown->setActive(false);
    }
}

void VehicleMenuManagerOffRoad::loadPreviousCar() {
    browse(menus::previousVehicle(currentCar, maxCars), kPreviousPause);
}

void VehicleMenuManagerOffRoad::loadNextCar() {
    browse(menus::nextVehicle(currentCar, maxCars), kNextPause);
}

void VehicleMenuManagerOffRoad::browse(int to, float pause) {
    if (!isMoveAble || playerData == nullptr) {
        return;
    }
    isMoveAble = false;
    // Called back by its registered name. Until then further presses are dropped, so a quick
    // double press moves one vehicle, not two.
    invoke("makeMoveAble", pause);
    previousCar = currentCar;
    currentCar = to;
    playerData->CurrentSelectedVehicle = currentCar;
    // Hiding comes before showing. Should the step lead back to the same vehicle, the model ends
    // up visible; the reverse order would leave it hidden.
    if (SceneObject* outgoing = model(previousCar)) {
        outgoing->setActive(false);
    }
    if (SceneObject* shown = model(currentCar)) {
        shown->setActive(true);
        // Lifted to its display height the first time only: raising it on every showing would
        // walk it up out of the garage.
        const auto index = static_cast<std::size_t>(currentCar - 1);
        // Vehicle 1 uses flag 0. onEnable gives lifted_ as many flags as there are models, so an
        // index that fits GarageCars fits here too.
        if (!lifted_[index]) {
            lifted_[index] = true;
            shown->transform().setPosition(shown->transform().position() +
                                           Vec3(0.0f, kShowLift, 0.0f));
        }
    }
    refreshContent();
}

void VehicleMenuManagerOffRoad::makeMoveAble() {
    isMoveAble = true;
}

void VehicleMenuManagerOffRoad::refreshContent() {
    const PlayerCar* car =
        playerData != nullptr ? playerData->vehicle(playerData->CurrentSelectedVehicle) : nullptr;
    // Without a vehicle the last content stays, and no vehicle is noted as shown.
    if (car == nullptr) {
        return;
    }
    menus::setActive(BuyButton, car->isLocked);
    menus::setActive(carLock, car->isLocked);
    // Runs on every redraw, including the one after a purchase, so a vehicle just bought is noted
    // without browsing away and back.
    menus::noteShownVehicle(*playerData);
    // Written for an unlocked vehicle too, although its buy button is then hidden.
    menus::showNumber(BuyPrice, car->UnlockPrice);
}

void VehicleMenuManagerOffRoad::Unlock() {
    if (playerData == nullptr) {
        return;
    }
    // Without an id there is nothing to save or report. With one, the redraw follows the purchase
    // so that the lock and the buy button reflect the new state.
    if (const auto id = menus::buySelectedVehicle(*playerData)) {
        menus::saveRecord();
        if (MainMenuManager* menu = menuManger.get()) {
            menu->RefreshData();
        }
        refreshContent();
        AnalyticsScript::send(analytics::Unlock(*id));
    }
}

void VehicleMenuManagerOffRoad::ShowRewardedAdd() {
    menus::requestGarageVideo();
}

SceneObject* VehicleMenuManagerOffRoad::model(int car) const {
    return menus::garageModel(GarageCars, car);
}

} // namespace tw
