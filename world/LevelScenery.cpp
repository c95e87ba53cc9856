/*
 * Dresses a built terrain with trees, rocks, camps, route props and ford planks. build gathers the
 * ground to keep free, fills placements_, and passes that one list to both addVisuals and
 * addColliders, so what is seen and what is hit stay in line. It needs a LevelTerrain on the same
 * object with its height grid already filled, or it logs a warning and stops. The season comes
 * from the palette LevelLook has applied by then, with summer as the fallback.
 */
#include "world/LevelScenery.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/MadeMeshes.h"
#include "engine/render/MeshScatter.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "world/LevelLook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tw {

namespace {

// The layers the props draw on: the cameras' per-layer distances (LayerCullingScript) cut the
// small ones short, and the minimap leaves them out.
constexpr int kFarLayer = 15;
// This layer and the next one are also indices in LayerCullingScript's table, so a new number here
// has to be changed there too.
constexpr int kBushLayer = 9;
constexpr int kSmallLayer = 14;

constexpr float kRouteMargin = 8.0f; // metres of solid-free ground beyond a track's edge
constexpr float kLoopRadius = 9.0f;  // around a patrol loop
constexpr float kPointRadius = 9.0f; // around a level's anchored point
constexpr float kFordRoom = 6.0f;    // the planks reach this far beyond the river's width

// A kind without a case goes to the far layer and so gets farViewDistance.
int layerFor(scenery::PropKind kind) {
    switch (kind) {
    case scenery::PropKind::Bush:
        return kBushLayer;
    case scenery::PropKind::Signpost:
    case scenery::PropKind::Fence:
    case scenery::PropKind::Plank:
    case scenery::PropKind::FordPost:
    case scenery::PropKind::Crates:
        return kSmallLayer;
    default:
        return kFarLayer;
    }
}

// The collider of a solid kind at scale 1: a box's size and its centre's height, or a trunk.
struct Solid {
    // For a trunk, x is the capsule's diameter and y its whole height, while z goes unused: 0.8 by
    // 4 gives a radius of 0.4.
    Vec3 size;
    bool trunk;
};

// The default catches every kind not listed, so a new solid kind needs its own case or it gets the
// thin pole's box.
Solid solidShape(scenery::PropKind kind) {
    using scenery::PropKind;
    switch (kind) {
    case PropKind::Broadleaf:
    case PropKind::Conifer:
        return {Vec3(0.8f, 4.0f, 0.8f), true};
    case PropKind::Rock:
        return {Vec3(1.8f, 0.9f, 1.5f), false};
    case PropKind::Boulder:
        return {Vec3(4.0f, 2.2f, 3.2f), false};
    case PropKind::Tent:
        return {Vec3(3.2f, 2.2f, 4.4f), false};
    case PropKind::Hut:
        return {Vec3(4.4f, 3.6f, 5.2f), false};
    case PropKind::Sandbags:
        return {Vec3(3.0f, 0.9f, 0.7f), false};
    case PropKind::Crates:
        return {Vec3(1.9f, 1.0f, 1.0f), false};
    default:
        return {Vec3(0.2f, 7.0f, 0.2f), false}; // the flag pole
    }
}

scenery::Season seasonOf(const LevelPalette* look) {
    return look != nullptr ? look->season : scenery::Season::Summer;
}

} // namespace

void SceneryRegion::describe(StructFields<SceneryRegion>& f) {
    f.field("min", &SceneryRegion::min)
        .field("max", &SceneryRegion::max)
        .field("trees", &SceneryRegion::trees, within(0.0f, 400.0f))
        .field("coniferShare", &SceneryRegion::coniferShare, within(0.0f, 1.0f))
        .field("bushes", &SceneryRegion::bushes, within(0.0f, 400.0f))
        .field("rocks", &SceneryRegion::rocks, within(0.0f, 400.0f))
        .field("clumping", &SceneryRegion::clumping, within(0.0f, 1.0f));
}

void LevelScenery::describe(TypeBuilder<LevelScenery>& t) {
    t.field("regions", &LevelScenery::regions, atMost<SceneryRegion>(64))
        .field("farViewDistance", &LevelScenery::farViewDistance)
        .field("bushViewDistance", &LevelScenery::bushViewDistance)
        .field("smallViewDistance", &LevelScenery::smallViewDistance);
}

// Collects bands along the routes and patrol loops and discs around the anchors. All of it lies in
// the ground plane: world x and z become a Vec2 and the height is dropped.
scenery::KeepClear LevelScenery::keepClear(Engine& engine) {
    scenery::KeepClear keep;
    for (const LevelRoute* route : engine.findObjectsOfType<LevelRoute>(true)) {
        // The radius counts from the route's line, so a route 10 m wide keeps 5 + 8 = 13 m free on
        // either side.
        keep.lines.push_back({route->points, route->width * 0.5f + kRouteMargin, false});
    }
    for (const kits::WaypointsContainer* loop :
         engine.findObjectsOfType<kits::WaypointsContainer>(true)) {
        scenery::KeepClear::Line line;
        line.radius = kLoopRadius;
        line.closed = loop->closed;
        for (const Handle<SceneObject>& point : loop->waypoints) {
            if (const SceneObject* p = point.get()) {
                const Vec3 at = p->transform().position();
                line.points.emplace_back(at.x, at.z);
            }
        }
        // A loop whose waypoint handles are all empty is left out, so no line without points comes
        // from here.
        if (!line.points.empty()) {
            keep.lines.push_back(std::move(line));
        }
    }
    for (const RouteAnchor* anchor : engine.findObjectsOfType<RouteAnchor>(true)) {
        const Vec3 at = anchor->transform().position();
        keep.points.push_back({Vec2(at.x, at.z), kPointRadius});
    }
    return keep;
}

void LevelScenery::awake() {
    build();
}

void LevelScenery::build() {
    const LevelTerrain* terrain = object().getComponent<LevelTerrain>();
    if (terrain == nullptr || terrain->grid().heights.empty()) {
        log().warning("LevelScenery on '" + object().path() + "' has no built LevelTerrain");
        return;
    }
    const level::HeightGrid& grid = terrain->grid();
    // Shared by the nature scatter and the base camps. Route dressing and planks do not consult
    // it, as they belong in the very band it keeps free.
    const scenery::ClearanceMap clearance(grid, keepClear(engine()));
    std::vector<scenery::Region> mixes;
    for (const SceneryRegion& r : regions) {
        mixes.push_back({r.min, r.max, r.trees, r.coniferShare, r.bushes, r.rocks, r.clumping});
    }
    const auto seed = static_cast<std::uint32_t>(terrain->seed);
    placements_ = scenery::scatterNature({&grid, mixes, &clearance, seed});
    const auto add = [this](std::vector<scenery::Placement> more) {
        placements_.insert(placements_.end(), more.begin(), more.end());
    };
    for (const LevelRoute* route : engine().findObjectsOfType<LevelRoute>(true)) {
        const std::vector<Vec2>& points = route->points;
        // A heading takes two points, so a shorter route gets neither camps nor dressing.
        if (points.size() < 2) {
            continue;
        }
        // Both camps get the route's direction of travel, not normalised. For points (0,0), (0,10)
        // and (5,10) the first camp gets (0,10) and the last one (5,0).
        add(scenery::baseCamp(grid, clearance, points.front(), points[1] - points[0], seed, true));
        add(scenery::baseCamp(grid, clearance, points.back(),
                              points.back() - points[points.size() - 2], seed, false));
        add(scenery::routeDressing(grid, points, route->width * 0.5f));
    }
    // Planks where a route fords a river, laid along the route.
    const std::vector<LevelRoute*> routes = engine().findObjectsOfType<LevelRoute>(true);
    for (const TerrainRiver& river : terrain->rivers) {
        for (const Vec2& ford : river.fords) {
            for (const LevelRoute* route : routes) {
                const level::LineProjection hit = level::projectOnLine(route->points, ford);
                // A ford belongs to the first route that passes within one river width of it. The
                // break at the end of this loop then stops the search, so a ford near two routes
                // gets one set of planks.
                if (hit.distance > river.width) {
                    continue;
                }
                // The route's heading where it passes the ford.
                const std::vector<Vec2>& p = route->points;
                // Stays in use if no segment qualifies, as when all of the route's points
                // coincide.
                Vec2 along(0.0f, 1.0f);
                float travelled = 0.0f;
                for (std::size_t i = 1; i < p.size(); ++i) {
                    const float length = glm::length(p[i] - p[i - 1]);
                    // Finds the segment in which the distance along the route reaches the ford.
                    // With segments of 30 and 50 and hit.along at 45, the first ends at 30 and is
                    // passed, the second ends at 80 and gives the heading. Segments of zero length
                    // are skipped, as they have no direction and would divide by zero.
                    if (travelled + length >= hit.along && length > 0.0f) {
                        along = (p[i] - p[i - 1]) / length;
                        break;
                    }
                    travelled += length;
                }
                // A river 8 wide gives a span of 8 + 6 = 14, and a route 10 wide passes 10 - 4 =
                // 6. With the water at 5 and a ford 0.5 deep, the height is 4.52, just above the
                // ford's bed.
                add(scenery::plankFord(ford, along, river.width + kFordRoom, route->width - 4.0f,
                                       river.waterLevel - river.fordDepth + 0.02f));
                break;
            }
        }
    }
    addVisuals(
        seasonOf(LevelLook::instance.get() != nullptr ? LevelLook::instance->applied() : nullptr));
    addColliders();
}

// Sorts the placements into groups by kind and look, then gives each group one object that draws
// all its copies from a single mesh. The mesh name depends on the season too, so the season has to
// be known before this runs.
void LevelScenery::addVisuals(scenery::Season season) {
    scenery::registerSceneryMeshes();
    // One scatter for each look of each kind.
    std::map<std::pair<int, int>, std::vector<MeshScatter::Copy>> byLook;
    for (const scenery::Placement& p : placements_) {
        const int looks = scenery::lookCount(p.kind, season);
        // The clamp stops a negative variant from giving a negative remainder. Variant 7 with
        // three looks gives look 1.
        const int look = std::clamp(p.variant, 0, 1 << 16) % looks;
        MeshScatter::Copy copy;
        copy.position = p.position;
        copy.yawDegrees = p.yawDegrees;
        // A plank's scale spans the ford's width; everything else grows evenly.
        copy.scale = p.kind == scenery::PropKind::Plank ? Vec3(p.scale, 1.0f, 1.0f) : Vec3(p.scale);
        // Copies of one look differ a little in shade.
        const float shade = 0.9f + 0.2f * std::fmod(p.yawDegrees * 0.0131f, 1.0f);
        // The shade follows from the yaw alone, so it needs no random numbers and repeats for the
        // same placement. A yaw of 90 gives 1.179, whose fraction 0.179 makes a shade of about
        // 0.936; yaws from zero up stay between 0.9 and 1.1.
        copy.color = Color(shade, shade, shade, 1.0f);
        byLook[{static_cast<int>(p.kind), look}].push_back(copy);
    }
    SceneObject& root = engine().createObject("Scenery");
    root.transform().setParent(&transform(), false);
    for (const auto& [key, copies] : byLook) {
        const auto kind = static_cast<scenery::PropKind>(key.first);
        SceneObject& holder = engine().createObject(scenery::meshName(kind, season, key.second));
        holder.transform().setParent(&root.transform(), false);
        // The layer also selects the view distance below, so a kind moved to another layer changes
        // both together.
        const int layer = layerFor(kind);
        holder.setLayer(layer);
        auto& scatter = holder.addComponent<MeshScatter>();
        scatter.setMeshSource(render::madeSource(scenery::meshName(kind, season, key.second)));
        scatter.viewDistance = layer == kFarLayer    ? farViewDistance
                               : layer == kBushLayer ? bushViewDistance
                                                     : smallViewDistance;
        scatter.setCopies(copies, scenery::meshRadius(kind));
    }
}

// Each solid placement gets an object of its own, unlike the visuals, because each collider needs
// its own position and turn.
void LevelScenery::addColliders() {
    SceneObject& root = engine().createObject("SceneryColliders");
    root.transform().setParent(&transform(), false);
    for (const scenery::Placement& p : placements_) {
        if (!p.solid) {
            continue;
        }
        const Solid shape = solidShape(p.kind);
        // Scales all three sides evenly, which suits the kinds in solidShape. A plank's scale is a
        // length only, so this size would not fit one.
        const Vec3 size = shape.size * p.scale;
        SceneObject& body = engine().createObject("SceneryCollider");
        // Built switched off, so that the collider first comes on with its real shape.
        body.setActive(false);
        body.transform().setParent(&root.transform(), false);
        // The shape is centred on its object, so the object is raised by half the height to stand
        // on the placement point. A boulder at scale 1.5 is 3.3 high and its centre sits 1.65 up.
        body.transform().setPositionAndRotation(p.position + Vec3(0.0f, size.y * 0.5f, 0.0f),
                                                quatFromEuler(Vec3(0.0f, p.yawDegrees, 0.0f)));
        if (shape.trunk) {
            body.addComponent<CapsuleCollider>().setShape(size.x * 0.5f, size.y, 1);
        } else {
            body.addComponent<BoxCollider>().setSize(size);
        }
        body.setActive(true);
    }
}

} // namespace tw
