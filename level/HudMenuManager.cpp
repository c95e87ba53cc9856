/*
 * Carries a run from its ending to the result screen and switches the level's display objects. The
 * outcome flags are shared statics in MConstants and have to be set before GameOver activates the
 * panel, since that activation starts the result screen. awake publishes the instance and installs
 * the water callback, one of the ways into GameOver; GameComplete reaches it after a delay.
 */
#include "level/HudMenuManager.h"

#include "core/MConstants.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingSettings.h"
#include "level/Level.h"
#include "level/LevelsManager.h"

#include <string>

namespace tw {

void HudMenuManager::describe(TypeBuilder<HudMenuManager>& t) {
    // The delayed calls in this class name their methods by string, so the names registered here
    // and those passed to invoke must change together.
    t.field("gameOverMenu", &HudMenuManager::gameOverMenu)
        .field("wrongWay", &HudMenuManager::wrongWay)
        .field("LapCompleteGo", &HudMenuManager::LapCompleteGo)
        .field("lapText", &HudMenuManager::lapText)
        .field("posText", &HudMenuManager::posText)
        .field("parkingProgress", &HudMenuManager::parkingProgress)
        .field("pickProgress", &HudMenuManager::pickProgress)
        .field("loading", &HudMenuManager::loading)
        .field("blackImage", &HudMenuManager::blackImage)
        .field("fireWorks", &HudMenuManager::fireWorks)
        .field("CameraTutorial", &HudMenuManager::CameraTutorial)
        .field("splashSound", &HudMenuManager::splashSound)
        .method("GameOver", &HudMenuManager::GameOver)
        .method("GameComplete", &HudMenuManager::GameComplete)
        .method("FreezVehicle", &HudMenuManager::FreezVehicle)
        .method("LapComplete", &HudMenuManager::LapComplete)
        .method("LapCompleteRemove", &HudMenuManager::LapCompleteRemove)
        .method("updatePos", &HudMenuManager::updatePos)
        .method("WrongWay", &HudMenuManager::WrongWay)
        .method("RightWay", &HudMenuManager::RightWay)
        .method("shootMissile", &HudMenuManager::shootMissile);
}

void HudMenuManager::awake() {
    instance = this;
    // The flag is static and would otherwise carry over from the run before.
    MConstants::isGameOver = false;
    updatePos(1);
    kits::DrivingSettings& driving = engine().part<kits::DrivingSettings>();
    driving.waterTag = "Water";
    driving.cargoTag = "Goods";
    // The player's vehicle reports water itself: in level mode that loses the run at once. An
    // enemy or computer-driven vehicle in the water is no concern of the player's run.
    driving.onEnteredWater = [](kits::CarController& car) {
        // The tag is read from the root of the hierarchy, so a car component on a child object
        // still counts as the player's.
        if (!car.transform().root().object().compareTag("PlayerMain")) {
            return;
        }
        if (HudMenuManager* hud = instance.get()) {
            if (audio::AudioSource* splash = hud->splashSound.get()) {
                splash->play();
            }
        }
        // The splash above plays in every mode; only level mode goes on to lose the run.
        if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL) {
            return;
        }
        MConstants::isPlayerWin = false;
        if (HudMenuManager* hud = instance.get()) {
            hud->GameOver();
        }
    };
}

void HudMenuManager::GameOver() {
    // No guard against a second call: the last writer of the outcome flags decides, and the
    // result screen opens only once since its panel is already active.
    MConstants::isGameOver = true;
    if (gameOverMenu) {
        gameOverMenu->setActive(true);
    }
    // The vehicle keeps moving for a second behind the result panel before it is frozen.
    invoke("FreezVehicle", 1.0f);
}

// Decides the outcome at once but shows it later: the vehicle freezes after 1 s and GameOver opens
// the panel after 2 s. GameOver then schedules a further freeze at about 3 s, which only sets the
// same state again. Reaching the finish of a pick-up level without the passenger is a loss, with
// isPassengerMissed recording why; with no current level it counts as a win.
void HudMenuManager::GameComplete() {
    const Level* level = LevelsManager::current();
    if (level != nullptr && level->isPickUpLevel && !MConstants::isPassengerPicked) {
        MConstants::isPlayerWin = false;
        MConstants::isPassengerMissed = true;
    } else {
        MConstants::isPlayerWin = true;
    }
    if (parkingProgress) {
        parkingProgress->setActive(false);
    }
    if (fireWorks) {
        fireWorks->setActive(true);
    }
    invoke("FreezVehicle", 1.0f);
    invoke("GameOver", 2.0f);
}

void HudMenuManager::FreezVehicle() {
    SceneObject* vehicle = engine().findWithTag("PlayerMain");
    if (vehicle == nullptr) {
        return;
    }
    if (Rigidbody* body = vehicle->getComponent<Rigidbody>()) {
        // A kinematic body no longer responds to forces or collisions, so the vehicle stops where
        // it is.
        body->setKinematic(true);
    }
}

void HudMenuManager::LapComplete() {
    if (LapCompleteGo) {
        LapCompleteGo->setActive(true);
    }
    invoke("LapCompleteRemove", 2.0f);
}

void HudMenuManager::LapCompleteRemove() {
    if (LapCompleteGo) {
        LapCompleteGo->setActive(false);
    }
}

// Writes the same text to each label that is set, so 3 shows as "3/6 Pos". The field size of six
// is fixed in the text.
void HudMenuManager::updatePos(int pos) {
    const std::string text = std::to_string(pos) + "/6 Pos";
    for (const Handle<ui::Text>& label : posText) {
        if (label) {
            label->setText(text);
        }
    }
}

void HudMenuManager::WrongWay() {
    if (wrongWay) {
        wrongWay->setActive(true);
    }
}

void HudMenuManager::RightWay() {
    if (wrongWay) {
        wrongWay->setActive(false);
    }
}

void HudMenuManager::shootMissile() {
    // Called by name because this class knows the launcher only as a plain Component. With none
    // registered the button does nothing.
    if (Component* launcher = missileLauncher.get()) {
        launcher->callMethod("Fire");
    }
}

} // namespace tw
