/*
 * Counts laps and settles the end of a race from trigger contacts. FinishPointMechanism plays two
 * roles: as checker it sets isValidFinishLineCrossing on the shared FinishLineController, and as
 * lap counter it uses that flag up, adds a lap and ends the race once the limit is exceeded.
 * FinishLineController has a trigger of its own, which reads the same flag to choose between
 * parking and losing. Results reach the player through the HUD and the MConstants flags.
 */
#include "level/FinishLineController.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "kits/computercar/ComputerCar.h"
#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "level/SceneQueries.h"

#include <string>

namespace tw {

void FinishLineController::describe(TypeBuilder<FinishLineController>& t) {
    t.field("isValidFinishLineCrossing", &FinishLineController::isValidFinishLineCrossing)
        .field("currentRountLaps", &FinishLineController::currentRountLaps)
        .field("cylinder", &FinishLineController::cylinder)
        .field("enterTime", &FinishLineController::enterTime)
        .method("IncreamentRoundLaps", &FinishLineController::IncreamentRoundLaps)
        .method("gameOver", &FinishLineController::gameOver);
}

void FinishLineController::awake() {
    instance = this;
}

void FinishLineController::onTriggerEnter(Collider& other) {
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (other.object().compareTag("PlayerCollider") && isValidFinishLineCrossing) {
        // Each valid entry restarts the parking time that onTriggerStay measures.
        enterTime = static_cast<float>(time().time());
        if (hud != nullptr && hud->parkingProgress) {
            hud->parkingProgress->setActive(true);
        }
        // The clock stops while the vehicle parks.
        MConstants::isGameOver = true;
    }
    if (other.object().compareTag("PlayerTrigger") && !isValidFinishLineCrossing) {
        // The explosion component is looked up by type name. Without one in the scene the run ends
        // at once; with one the game-over call waits 5 seconds.
        Component* explosion = level::findComponentByTypeName(engine(), "ExplosionController");
        if (explosion == nullptr) {
            // The result screen's lossReason() tests this flag first, so leaving it set would give
            // the wrong reason for the loss.
            MConstants::isPassengerMissed = false;
            MConstants::isPlayerWin = false;
            if (hud != nullptr) {
                hud->GameOver();
            }
        } else {
            explosion->callMethod("Explode");
            MConstants::isPlayerWin = false;
            MConstants::isPassengerMissed = false;
            // Called by name, so it has to match the name given in describe().
            invoke("gameOver", kExplodedGameOverSeconds);
        }
    }
}

void FinishLineController::onTriggerStay(Collider& other) {
    // Needs more than 2 seconds since entry: after entering at 10.0, the marker goes at the first
    // contact later than 12.0. If the lap counter clears the flag meanwhile, the marker stays.
    if (other.object().compareTag("PlayerCollider") &&
        time().time() > static_cast<double>(enterTime) + kParkSeconds &&
        isValidFinishLineCrossing && cylinder) {
        cylinder->setActive(false);
    }
}

void FinishLineController::IncreamentRoundLaps() {
    // The lap counts even without a HUD; only the labels and the lap message are skipped.
    ++currentRountLaps;
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud == nullptr) {
        return;
    }
    const LevelsManager* levels = LevelsManager::instance.get();
    // Without a levels manager the total reads 0. Lap 2 of 3 is shown as "2/3 Lap".
    const int laps = levels != nullptr ? levels->currentLevelsNumbersOfLaps : 0;
    const std::string text = std::to_string(currentRountLaps) + "/" + std::to_string(laps) + " Lap";
    for (const Handle<ui::Text>& label : hud->lapText) {
        if (label) {
            label->setText(text);
        }
    }
    hud->LapComplete();
}

void FinishLineController::gameOver() {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        hud->GameOver();
    }
}

void FinishPointMechanism::describe(TypeBuilder<FinishPointMechanism>& t) {
    t.field("isfinishLineCorectChecker", &FinishPointMechanism::isfinishLineCorectChecker)
        .field("hurdle", &FinishPointMechanism::hurdle);
}

void FinishPointMechanism::onTriggerEnter(Collider& other) {
    FinishLineController* line = FinishLineController::instance.get();
    LevelsManager* levels = LevelsManager::instance.get();
    if (other.object().compareTag("PlayerCollider") && line != nullptr) {
        // The checker arms the line; passing it again before the line changes nothing more.
        if (isfinishLineCorectChecker) {
            line->isValidFinishLineCrossing = true;
            if (hurdle) {
                hurdle->setActive(false);
            }
        } else if (line->isValidFinishLineCrossing) {
            // Cleared before counting, so a second collider of the same vehicle, or driving back
            // over the line, adds no lap until the checker is passed again.
            line->isValidFinishLineCrossing = false;
            line->IncreamentRoundLaps();
            if (levels != nullptr) {
                ++levels->PlayerLaps;
                // Reaching the limit does not end the race, exceeding it does: with 3 laps, a
                // count of 3 drives on and 4 finishes.
                if (levels->PlayerLaps > levels->currentLevelsNumbersOfLaps) {
                    // One place behind the computer cars already counted as finished: two ahead
                    // gives position 3.
                    levels->PlayerPosition = levels->totalVehicleReachedBeforePlayer + 1;
                    levels->SetEndTime();
                    // The race's end leaves the outcome as it was.
                    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
                        hud->GameOver();
                    }
                }
            }
        }
    }
    // Computer cars are counted at the lap counter alone and need no checker.
    if (other.object().compareTag("AICarCollider") && !isfinishLineCorectChecker &&
        levels != nullptr) {
        if (auto* car = other.object().getComponentInParent<kits::ComputerCar>()) {
            ++car->lapCount;
            // Same limit as the player's. The finisher count raised here is what the player's
            // position is taken from.
            if (car->lapCount > levels->currentLevelsNumbersOfLaps) {
                ++levels->totalVehicleReachedBeforePlayer;
                car->brakeZone = true;
                car->endTime = static_cast<float>(time().time());
            }
        }
    }
}

} // namespace tw
