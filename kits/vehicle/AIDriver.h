#pragma once

#include "engine/core/Component.h"
#include "kits/vehicle/RouteFollower.h"

#include <optional>

namespace tw::kits {

class CarController;
class WaypointsContainer;

// Drives the car controller on its object (or the nearest above it) along a route: a waypoints
// container from scene data, or a route handed over in code (the headless autopilot gives it a
// level's checkpoints).
class AIDriver : public Component {
    TW_COMPONENT(AIDriver)
public:
    static void describe(TypeBuilder<AIDriver>& t);

    Handle<WaypointsContainer> waypointsContainer;
    DriverTuning tuning;
    // Hold the car still: braked to a stop, then on the hand brake.
    bool stopped = false;

    void setWaypointsContainer(WaypointsContainer* container);
    void setRoute(Route route);
    const Route& route() const { return route_; }
    const RouteFollower& follower() const { return follower_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    CarController* car() const;
    void refreshRoute();

    Route route_;
    bool routeFromCode_ = false;
    const WaypointsContainer* builtFrom_ = nullptr;
    RouteFollower follower_;
};

} // namespace tw::kits
