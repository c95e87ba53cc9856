/*
 * Lets calling code start a loaded level, hand it to the autopilot and read the outcome, working
 * through components found in the scene. Starting goes through a short-lived helper object, so the
 * press happens inside a frame update and not during the call. The reading functions change
 * nothing and return defaults when their component is absent.
 */
#include "level/LevelRun.h"

#include "engine/core/Engine.h"
#include "level/Autopilot.h"
#include "level/GameOverMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"

namespace tw::level {

namespace {

// Presses start once, in its first frame update, then goes.
class StartPress : public Component {
    TW_COMPONENT(StartPress)
protected:
    void update() override {
        // The start sequence is looked up again because it may have gone since pressStart checked;
        // the helper removes itself either way.
        if (auto* ready = engine().findObjectOfType<ReadyToGO>()) {
            ready->StartGame();
        }
        engine().destroy(object());
    }
};

} // namespace

bool pressStart(Engine& engine) {
    if (engine.findObjectOfType<ReadyToGO>() == nullptr) {
        return false;
    }
    engine.createObject("StartPress").addComponent<StartPress>();
    return true;
}

bool enableAutopilot(Engine& engine) {
    if (engine.findObjectOfType<PlayerVehicleManager>() == nullptr) {
        return false;
    }
    // A second call finds the existing autopilot and still returns true, so two never drive the
    // same vehicle.
    if (engine.findObjectOfType<Autopilot>() == nullptr) {
        engine.createObject("Autopilot").addComponent<Autopilot>();
    }
    return true;
}

RunResult readRunResult(Engine& engine) {
    RunResult result;
    // Passing true includes switched-off objects, so the screen is found before it opens. An empty
    // winOrLose means no result yet; text other than "Won" counts as shown but not won.
    if (const auto* screen = engine.findObjectOfType<GameOverMenuManager>(true)) {
        result.resultShown = !screen->winOrLose.empty();
        result.won = screen->winOrLose == "Won";
        result.reason = screen->shownReason();
    }
    return result;
}

double distanceTravelled(Engine& engine) {
    const auto* vehicles = engine.findObjectOfType<PlayerVehicleManager>();
    return vehicles != nullptr ? vehicles->distanceTravelled() : 0.0;
}

} // namespace tw::level
