#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tw::kits {

struct RoutePoint {
    Vec3 position{0.0f};
    float speedLimit = 0.0f; // km/h on the way to the next point; 0 for none
};

// A driving line through waypoints, measured on the ground plane (X and Z) so that waypoints
// need not sit exactly on the terrain. A closed route runs from the last point back to the first.
class Route {
public:
    struct Projection {
        int segment = 0;
        float t = 0.0f;       // 0..1 along the segment
        float along = 0.0f;   // distance from the first point, on the ground plane
        float lateral = 0.0f; // signed distance from the line, positive to its right
        Vec3 point{0.0f};     // closest point on the line
    };

    Route() = default;
    Route(std::vector<RoutePoint> points, bool closed);

    bool empty() const { return points_.size() < 2; }
    bool closed() const { return closed_; }
    const std::vector<RoutePoint>& points() const { return points_; }
    int segmentCount() const;
    float length() const { return length_; }
    // Distance from the first point to point `index`.
    float distanceTo(int index) const { return starts_.at(static_cast<std::size_t>(index)); }

    // Closest point on the line. With a segment hint only the segments from one before it to
    // `lookAhead` after it are searched, which keeps a car on its own stretch where the route
    // passes close to itself; a negative hint searches all.
    Projection project(const Vec3& position, int hint = -1, int lookAhead = 4) const;
    // The point `along` metres from the start: wrapping on a closed route, clamped on an open one.
    Vec3 pointAt(float along) const;
    // The segment that holds the point `along` metres from the start (wrapped or clamped).
    int segmentAt(float along) const;
    // Speed (km/h) a car may carry through point `index` given the corner there and `lateralAccel`
    // (m/s²) of grip; the speed limits of the segments on either side count too. The last point
    // of an open route is a stop.
    float cornerSpeed(int index, float lateralAccel) const;
    // Speed limit (km/h) of a segment, 0 for none.
    float segmentLimit(int segment) const;

private:
    float wrap(float along) const;
    Vec3 segmentStart(int segment) const;
    Vec3 segmentEnd(int segment) const;

    std::vector<RoutePoint> points_;
    std::vector<float> starts_; // distance along the route to each point
    float length_ = 0.0f;
    bool closed_ = false;
};

} // namespace tw::kits
