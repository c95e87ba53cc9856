#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "level/rules/VehicleStats.h"

#include <vector>

namespace tw {

namespace ui {
class Image;
}
namespace kits {
class CarController;
}

// N2O: Shift, the game controller's X or the HUD's N2O button burn the tank for a short push of
// torque and top speed, after which it refills by itself. The N2O stat of the vehicle driven
// shapes the burn (level/rules/VehicleStats.h); the gauge shows how full the tank is.
class NitroBoost : public Component {
    TW_COMPONENT(NitroBoost)
public:
    static void describe(TypeBuilder<NitroBoost>& t);

    Handle<ui::Image> gauge; // a filled image: its fill is the tank's

    // The HUD button: burn now, if the tank holds enough.
    void Boost();
    const level::rules::NitroTank& tank() const { return tank_; }

protected:
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    void follow(kits::CarController* vehicle);
    void applyBurn(bool burning);

    Handle<kits::CarController> vehicle_;
    // The vehicle's own top speed and torque curve, as they were before any burn.
    float baseTopSpeed_ = 0.0f;
    std::vector<Vec2> baseTorque_;
    level::rules::NitroTuning tuning_;
    level::rules::NitroTank tank_;
    bool pressed_ = false;
    bool applied_ = false;
};

} // namespace tw
