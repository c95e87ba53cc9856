/*
 * Gives headings along a level's route and stands objects on it. RouteAnchor::place first settles
 * which route and point apply, either its own or those found further up the hierarchy, then asks
 * the route for its heading there and turns the offset into a world position on the ground. Route
 * points are Vec2, whose y holds the world's z.
 */
#include "level/LevelRoute.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "level/TerrainShape.h"

#include <cmath>

namespace tw {

void LevelRoute::describe(TypeBuilder<LevelRoute>& t) {
    t.field("points", &LevelRoute::points, lineWithin(level::kWorldLimit, level::kMaxLineLength))
        .field("width", &LevelRoute::width)
        .field("shoulder", &LevelRoute::shoulder)
        .field("maxGrade", &LevelRoute::maxGrade)
        .field("maxSpeed", &LevelRoute::maxSpeed)
        .field("stopPoints", &LevelRoute::stopPoints);
}

// Adds the unit directions of the segments before and after the point, so a long segment weighs no
// more than a short one. For (0,0), (0,10), (10,10), index 1 adds (0,1) and (1,0) and gives about
// (0.71, 0.71). The end points use their single segment. A bad index, or directions that cancel
// out, give +Z.
Vec2 LevelRoute::directionAt(int index) const {
    const auto count = static_cast<int>(points.size());
    if (count < 2 || index < 0 || index >= count) {
        return {0.0f, 1.0f};
    }
    Vec2 sum(0.0f);
    if (index > 0) {
        const Vec2 in =
            points[static_cast<std::size_t>(index)] - points[static_cast<std::size_t>(index - 1)];
        // Normalizing a zero vector would give NaN, so a repeated point adds nothing.
        sum += glm::length(in) > 0.0f ? glm::normalize(in) : Vec2(0.0f);
    }
    if (index + 1 < count) {
        const Vec2 out =
            points[static_cast<std::size_t>(index + 1)] - points[static_cast<std::size_t>(index)];
        sum += glm::length(out) > 0.0f ? glm::normalize(out) : Vec2(0.0f);
    }
    return glm::length(sum) > 0.0f ? glm::normalize(sum) : Vec2(0.0f, 1.0f);
}

void RouteAnchor::describe(TypeBuilder<RouteAnchor>& t) {
    t.field("route", &RouteAnchor::route)
        .field("point", &RouteAnchor::point)
        .field("offset", &RouteAnchor::offset)
        .field("faceAlong", &RouteAnchor::faceAlong)
        .field("turn", &RouteAnchor::turn);
}

LevelRoute* RouteAnchor::resolveRoute() const {
    if (LevelRoute* given = route.get()) {
        return given;
    }
    return object().getComponentInParent<LevelRoute>();
}

int RouteAnchor::resolvePoint() const {
    if (point >= 0) {
        return point;
    }
    // The search starts at the parent, so an anchor never finds itself. An anchor above that is
    // also negative passes the question further up; if none has a point, the negative value comes
    // back and place refuses it.
    for (const Transform* up = transform().parent(); up != nullptr; up = up->parent()) {
        if (const auto* above = up->object().getComponent<RouteAnchor>()) {
            return above->resolvePoint();
        }
    }
    return point;
}

bool RouteAnchor::place(const level::HeightGrid& ground) {
    const LevelRoute* line = resolveRoute();
    const int index = resolvePoint();
    if (line == nullptr || index < 0 || static_cast<std::size_t>(index) >= line->points.size()) {
        return false;
    }
    const Vec2 along = line->directionAt(index);
    // Heading +Z (0,1) gives right as +X (1,0). With point (10,20) and offset (3,1,5) the spot is
    // x 13, z 25, and the ground height is read there, not at the route point.
    const Vec2 right(along.y, -along.x);
    const Vec2 spot =
        line->points[static_cast<std::size_t>(index)] + right * offset.x + along * offset.z;
    Transform& placement = transform();
    placement.setPosition(Vec3(spot.x, ground.heightAt(spot.x, spot.y) + offset.y, spot.y));
    if (faceAlong) {
        // Heading 0 looks along +Z, 90 along +X.
        const float yaw = glm::degrees(std::atan2(along.x, along.y)) + turn;
        placement.setRotation(quatFromEuler(Vec3(0.0f, yaw, 0.0f)));
    }
    return true;
}

} // namespace tw
