/*
 * Switches a set of lamp objects from the car's brake input: start finds the car above this object
 * and turns the lamps off, then each physics step compares lightsAfter with isLightOn and calls
 * show on a change.
 */
#include "world/LightsController.h"

#include "engine/core/Engine.h"
#include "kits/vehicle/CarController.h"

namespace tw {

void LightsController::describe(TypeBuilder<LightsController>& t) {
    t.field("Lights", &LightsController::Lights)
        .field("carController", &LightsController::carController)
        .field("isLightOn", &LightsController::isLightOn);
}

bool LightsController::lightsAfter(bool on, float brake) {
    if (brake > 0.0f) {
        return true;
    }
    // A negative input passes neither test, so the lamps stay as they were: on = true with brake =
    // -0.2 gives true.
    return brake == 0.0f ? false : on;
}

void LightsController::start() {
    carController = object().getComponentInParent<kits::CarController>();
    show(false);
}

void LightsController::fixedUpdate() {
    const kits::CarController* car = carController.get();
    if (car == nullptr) {
        return;
    }
    if (const bool on = lightsAfter(isLightOn, car->brakeInput); on != isLightOn) {
        show(on);
    }
}

void LightsController::show(bool on) {
    isLightOn = on;
    for (const Handle<SceneObject>& light : Lights) {
        if (light) {
            light->setActive(on);
        }
    }
}

} // namespace tw
