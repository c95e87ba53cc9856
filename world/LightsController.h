#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

namespace kits {
class CarController;
}

// The vehicle's brake lights: on while the brake is applied, off once it is fully released.
class LightsController : public Component {
    TW_COMPONENT(LightsController)
public:
    static void describe(TypeBuilder<LightsController>& t);

    std::vector<Handle<SceneObject>> Lights;
    Handle<kits::CarController> carController;
    bool isLightOn = false;

    // Whether the lights are on after a physics step with brake input `brake`: they come on with
    // any brake and go off only when it is exactly 0.
    static bool lightsAfter(bool on, float brake);

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void show(bool on);
};

} // namespace tw
