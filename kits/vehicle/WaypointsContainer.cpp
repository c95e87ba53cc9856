/*
 * Builds a route from scene objects, reading their positions anew on each call, so a route already
 * handed out doesn't follow waypoints that move later.
 */
#include "kits/vehicle/WaypointsContainer.h"

#include "engine/core/Engine.h"

namespace tw::kits {

void WaypointsContainer::describe(TypeBuilder<WaypointsContainer>& t) {
    t.field("waypoints", &WaypointsContainer::waypoints)
        .field("speedLimits", &WaypointsContainer::speedLimits)
        .field("closed", &WaypointsContainer::closed);
}

Route WaypointsContainer::route() const {
    std::vector<Vec3> positions;
    if (waypoints.empty()) {
        for (const Transform* child : transform().children()) {
            positions.push_back(child->position());
        }
    } else {
        for (const Handle<SceneObject>& w : waypoints) {
            if (w) {
                positions.push_back(w->transform().position());
            }
        }
    }
    std::vector<RoutePoint> points;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // A limit list shorter than the route is allowed: with two limits and four points, the
        // last two points get 0, meaning no limit.
        points.push_back({positions[i], i < speedLimits.size() ? speedLimits[i] : 0.0f});
    }
    return Route(std::move(points), closed);
}

} // namespace tw::kits
