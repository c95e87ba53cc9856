/*
 * Gives the menu components null-tolerant access to the save record, scene objects and labels,
 * plus the steering and scene-loading steps they share. A missing save controller, object or label
 * turns the call into a no-op or a null result, so callers need to check only liveRecord.
 */
#include "menus/MenuSupport.h"

#include "core/PlayerDataController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/DrivingSettings.h"
#include "menus/LoadingBar.h"
#include "menus/MenuRules.h"

#include <string>

namespace tw::menus {

// The pointer leads into the controller's own data, so edits change the live record directly.
// Fetch it when needed rather than keeping it beyond the controller's life.
PlayerDataSerializeable* liveRecord() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    return save != nullptr ? &save->playerData : nullptr;
}

void saveRecord() {
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        save->Save();
    }
}

void setActive(const Handle<SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

void showNumber(const Handle<ui::Text>& label, long long value) {
    if (label) {
        label->setText(std::to_string(value));
    }
}

bool applySteering(Engine& engine, int index) {
    const auto switches = steeringSwitches(index);
    if (switches) {
        auto& settings = engine.part<kits::DrivingSettings>();
        // Both switches are written together so that the previous choice is cleared: going from 1
        // to 2 turns tilt off as it turns the wheel on.
        settings.useAccelerometerForSteering = switches->accelerometer;
        settings.useSteeringWheelForSteering = switches->wheel;
    }
    return switches.has_value();
}

void loadSceneAsync(Engine& engine, std::string_view scene) {
    std::shared_ptr<const AsyncLoad> load = engine.scenes().loadAsync(scene);
    // Every bar found shares the one load. With no bar in the scene the load has still been
    // started.
    for (LoadingBar* bar : engine.findObjectsOfType<LoadingBar>(true)) {
        bar->follow(load);
    }
}

} // namespace tw::menus
