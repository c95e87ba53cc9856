#pragma once

#include "engine/core/Component.h"
#include "level/rules/VehicleRescue.h"

namespace tw {

namespace kits {
class CarController;
}

// Keeps the player's vehicle in play by the rescue rules: puts it back at the last reset point
// (or where it started) once it has left the map or fallen under the ground, sets it upright
// where it stands once it has lain on its side or roof, and shows `stuckHint` while it is stuck.
// A vehicle that has reached the end of its run is left alone.
class VehicleRescue : public Component {
    TW_COMPONENT(VehicleRescue)
public:
    static void describe(TypeBuilder<VehicleRescue>& t);

    // The hint telling a stuck player how to reset or restart.
    Handle<SceneObject> stuckHint;

protected:
    void fixedUpdate() override;

private:
    bool outOfMap(const Vec3& position) const;
    void putBack();
    void right(kits::CarController& vehicle);
    void showHint(bool shown);

    level::rules::RescueWatch watch_;
    Handle<kits::CarController> watched_;
    Vec3 startPosition_{0.0f};
    Quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace tw
