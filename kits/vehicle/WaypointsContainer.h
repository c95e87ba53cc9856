#pragma once

#include "engine/core/Component.h"
#include "kits/vehicle/Route.h"

#include <vector>

namespace tw::kits {

// A route for computer drivers in scene data: the listed waypoints, or else the object's
// children, in order. `speedLimits` (km/h, 0 for none) applies from each waypoint to the next.
class WaypointsContainer : public Component {
    TW_COMPONENT(WaypointsContainer)
public:
    static void describe(TypeBuilder<WaypointsContainer>& t);

    std::vector<Handle<SceneObject>> waypoints;
    std::vector<float> speedLimits;
    bool closed = true;

    // The route through where the waypoints are now.
    Route route() const;
};

} // namespace tw::kits
