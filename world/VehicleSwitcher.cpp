/*
 * Reacts to the player's collider entering by passing the parked vehicle to the vehicle manager,
 * restarting the HUD's black image and switching its own object off.
 */
#include "world/VehicleSwitcher.h"

#include "engine/physics/Collider.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "level/PlayerVehicleManager.h"

namespace tw {

void VehicleSwitcher::describe(TypeBuilder<VehicleSwitcher>& t) {
    t.field("currentCarController", &VehicleSwitcher::currentCarController);
}

void VehicleSwitcher::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("PlayerCollider")) {
        return;
    }
    PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    // Without a manager or a parked vehicle only the switch is skipped; the flash and the
    // switching off still happen.
    if (kits::CarController* parked = currentCarController.get();
        vehicles != nullptr && parked != nullptr) {
        vehicles->switchVehicle(*parked);
    }
    if (const HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->blackImage) {
        // Off and on again, so that an image already active gets a fresh activation.
        hud->blackImage->setActive(false);
        hud->blackImage->setActive(true);
    }
    object().setActive(false);
}

} // namespace tw
