/*
 * Shared helpers for the hazards: they tell whether a mission is at stake and whether a vehicle
 * was hit, find its break-apart effect and end the run as lost.
 */
#include "world/HazardSupport.h"

#include "core/MConstants.h"
#include "engine/physics/Collider.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "world/ExplosionController.h"

namespace tw::world {

bool levelMode() {
    return MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL;
}

void loseRun() {
    MConstants::isPlayerWin = false;
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        hud->GameOver();
    }
}

bool isVehicleCollider(Collider& collider) {
    // Looking at the root lets a hit on any child collider count for the whole vehicle.
    return collider.transform().root().object().getComponent<kits::CarController>() != nullptr;
}

ExplosionController* explosionBelow(SceneObject& root) {
    return root.getComponentInChildren<ExplosionController>();
}

} // namespace tw::world
