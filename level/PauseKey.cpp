/*
 * Toggles the pause panel on a key or button press. An active panel is closed through its own
 * Resume(), so that time scale and sound come back; an inactive one opens unless the game is over.
 */
#include "level/PauseKey.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "level/PauseMenuManager.h"
#include "level/PlayerVehicleManager.h"

namespace tw {

void PauseKey::update() {
    if (!input().keyDown("p") && !input().gamepadButtonDown("start")) {
        return;
    }
    PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    if (vehicles == nullptr || !vehicles->PauseMenu) {
        return;
    }
    if (vehicles->PauseMenu->activeInHierarchy()) {
        if (auto* menu = vehicles->PauseMenu->getComponent<PauseMenuManager>()) {
            menu->Resume();
        }
    } else if (!MConstants::isGameOver) {
        vehicles->PauseGame();
    }
}

} // namespace tw
