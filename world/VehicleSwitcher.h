#pragma once

#include "engine/core/Component.h"

namespace tw {

namespace kits {
class CarController;
}

// The trigger beside a parked vehicle: the player's vehicle arriving hands the player the parked
// one, replays the HUD's flash and switches the trigger off.
class VehicleSwitcher : public Component {
    TW_COMPONENT(VehicleSwitcher)
public:
    static void describe(TypeBuilder<VehicleSwitcher>& t);

    Handle<kits::CarController> currentCarController;

protected:
    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
