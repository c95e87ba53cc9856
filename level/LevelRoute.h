#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

namespace level {
struct HeightGrid;
}

// A level's driving line from its start point to beyond its finish, on the ground plane: the
// terrain carves its track along it, checkpoints and cameras are placed on it, and the
// autopilot drives it.
class LevelRoute : public Component {
    TW_COMPONENT(LevelRoute)
public:
    static void describe(TypeBuilder<LevelRoute>& t);

    // (x, z) from the start.
    std::vector<Vec2> points;
    float width = 12.0f;
    float shoulder = 10.0f;
    float maxGrade = 0.12f;
    // The autopilot's top speed, km/h.
    float maxSpeed = 55.0f;
    // Route points where the level's pick-up zone sits: the autopilot stops there and waits
    // while the level asks for a pick-up.
    std::vector<int> stopPoints;

    // Unit heading on the ground plane at point `index` (the mean of its two segments).
    Vec2 directionAt(int index) const;
};

// Puts its object on a route point at load, at the ground's height plus `offset` (x to the
// right of the route, y up, z ahead), facing along the route when asked. Checkpoints, start
// points and intro cameras carry it.
class RouteAnchor : public Component {
    TW_COMPONENT(RouteAnchor)
public:
    static void describe(TypeBuilder<RouteAnchor>& t);

    // The route; the one on the object or above it when empty.
    Handle<LevelRoute> route;
    // Negative: the point of the nearest anchor above (the parts of a zone stand around it).
    int point = 0;
    Vec3 offset{0.0f};
    bool faceAlong = true;
    // Degrees added to the heading (a camera looking back at the start, say).
    float turn = 0.0f;

    // Moves the object onto the ground; false when its route or point is missing.
    bool place(const level::HeightGrid& ground);

private:
    LevelRoute* resolveRoute() const;
    int resolvePoint() const;
};

} // namespace tw
