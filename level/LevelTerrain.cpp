/*
 * Builds the level's ground as one height grid and fills the scene around it. awake() drives
 * everything: build() turns hill settings, routes and rivers into grid_ and hands the heights to
 * the collider and renderer on the same object. Water is then laid from the river data alone,
 * while border walls and route anchors take their heights from the finished grid, so build() has
 * to come first. Water and walls become children of this object.
 */
#include "level/LevelTerrain.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "level/GroundCover.h"
#include "level/LevelRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace tw {

namespace {

// Used both for carving the bed and for laying the water volumes, so the two work from the same
// numbers. A new river setting has to be copied here to reach either.
level::RiverPath toPath(const TerrainRiver& river) {
    level::RiverPath path;
    path.points = river.points;
    path.width = river.width;
    path.bankWidth = river.bankWidth;
    path.waterLevel = river.waterLevel;
    path.depth = river.depth;
    path.fords = river.fords;
    path.fordLength = river.fordLength;
    path.fordDepth = river.fordDepth;
    return path;
}

constexpr float kPlaneSize = 10.0f; // the built-in plane's side
// A Terrain with exactly this many layers is drawn from layer weights; any other count falls back
// to one blended colour per grid corner.
constexpr std::size_t kGroundLayers = 5;

// The border wall stands in pieces along each edge, each as high as the ground under it needs.
constexpr float kWallPiece = 64.0f;
constexpr float kWallThickness = 4.0f;
constexpr float kWallAbove = 5.0f; // over the highest ground the piece stands on
constexpr float kWallBelow = 6.0f; // into the lowest

// Channels are clamped before scaling, so a value above 1 ends at 255 and does not wrap round.
// 0.33 gives 84.15 and is stored as 84.
std::array<std::uint8_t, 4> toBytes(const Color& c) {
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

} // namespace

void TerrainRiver::describe(StructFields<TerrainRiver>& f) {
    f.field("points", &TerrainRiver::points, lineWithin(level::kWorldLimit, level::kMaxLineLength))
        .field("width", &TerrainRiver::width)
        .field("bankWidth", &TerrainRiver::bankWidth)
        .field("waterLevel", &TerrainRiver::waterLevel)
        .field("depth", &TerrainRiver::depth)
        .field("fords", &TerrainRiver::fords)
        .field("fordLength", &TerrainRiver::fordLength)
        .field("fordDepth", &TerrainRiver::fordDepth);
}

// Some ranges matter beyond the hills. Two columns and two rows make the smallest grid with a cell
// in it, and a cell size above 0 lets addBorderWalls() walk along an edge: its step is half a
// cell, and a step of 0 would never arrive.
void LevelTerrain::describe(TypeBuilder<LevelTerrain>& t) {
    t.field("seed", &LevelTerrain::seed)
        .field("baseHeight", &LevelTerrain::baseHeight)
        .field("hillAmplitude", &LevelTerrain::hillAmplitude)
        .field("hillWavelength", &LevelTerrain::hillWavelength, within(1.0f, 1e5f))
        .field("octaves", &LevelTerrain::octaves, within(0, level::kMaxOctaves))
        .field("persistence", &LevelTerrain::persistence, within(0.0f, 1.0f))
        .field("columns", &LevelTerrain::columns, within(2, level::kMaxGridSide))
        .field("rows", &LevelTerrain::rows, within(2, level::kMaxGridSide))
        .field("origin", &LevelTerrain::origin)
        .field("cellSize", &LevelTerrain::cellSize, within(0.05f, 50.0f))
        .field("rivers", &LevelTerrain::rivers)
        .field("waterColor", &LevelTerrain::waterColor)
        .field("grassColor", &LevelTerrain::grassColor)
        .field("rockColor", &LevelTerrain::rockColor)
        .field("trackColor", &LevelTerrain::trackColor)
        .field("sandColor", &LevelTerrain::sandColor)
        .field("snowColor", &LevelTerrain::snowColor)
        .field("rockFrom", &LevelTerrain::rockFrom)
        .field("rockTo", &LevelTerrain::rockTo)
        .field("snowCover", &LevelTerrain::snowCover)
        .field("borderWidth", &LevelTerrain::borderWidth)
        .field("borderHeight", &LevelTerrain::borderHeight);
}

void LevelTerrain::awake() {
    instance = this;
    // This also moves the object, and moving a parent carries its children along, so water and
    // walls may be attached only afterwards.
    build();
    addWater();
    addBorderWalls();
    placeAnchors();
}

void LevelTerrain::build() {
    std::vector<level::TrackPath> tracks;
    // Levels start switched off; their routes count all the same.
    for (const LevelRoute* route : engine().findObjectsOfType<LevelRoute>(true)) {
        level::TrackPath track;
        track.points = route->points;
        track.width = route->width;
        track.shoulder = route->shoulder;
        track.maxGrade = route->maxGrade;
        tracks.push_back(std::move(track));
    }
    std::vector<level::RiverPath> paths;
    for (const TerrainRiver& river : rivers) {
        paths.push_back(toPath(river));
    }
    level::HillSettings hills;
    // A negative seed wraps to a large unsigned number, -1 to 4294967295, so it still stands for
    // one fixed value.
    hills.seed = static_cast<std::uint32_t>(seed);
    hills.baseHeight = baseHeight;
    hills.amplitude = hillAmplitude;
    hills.wavelength = hillWavelength;
    hills.octaves = octaves;
    hills.persistence = persistence;
    grid_ = level::buildTerrain(level::GridSettings{columns, rows, origin, cellSize}, hills, tracks,
                                paths);
    // The ridge has to be in the grid before the heights are handed on below. Raised later, it
    // would be missing from the collider and the renderer, while the walls and anchors would still
    // stand on it.
    level::raiseBorder(grid_, borderWidth, borderHeight);

    // The object stays at height 0, so a height in the grid serves directly as a world height for
    // the walls.
    transform().setPosition(Vec3(grid_.origin.x, 0.0f, grid_.origin.y));
    if (auto* collider = object().getComponent<TerrainCollider>()) {
        collider->setHeights(grid_.columns, grid_.rows, Vec2(grid_.cellSize), grid_.heights);
    }
    if (auto* ground = object().getComponent<Terrain>()) {
        render::Heightfield field;
        field.columns = grid_.columns;
        field.rows = grid_.rows;
        field.sizeX = grid_.sizeX();
        field.sizeZ = grid_.sizeZ();
        // Copied, not moved: grid_ must keep its heights for heightAt(), the walls and the
        // anchors.
        field.heights = grid_.heights;
        level::GroundCoverSettings cover;
        cover.rockFrom = rockFrom;
        cover.rockTo = rockTo;
        cover.snow = snowCover;
        if (ground->layers.size() == kGroundLayers) {
            // Colours are assigned by position, so this order has to match the Terrain's own
            // layers. The weights have no entry for grass and start at track: weight k belongs to
            // colour k + 1.
            const std::array<Color, kGroundLayers> colours{grassColor, trackColor, rockColor,
                                                           sandColor, snowColor};
            for (std::size_t k = 0; k < kGroundLayers; ++k) {
                ground->layers[k].color = colours[k];
            }
            field.layerWeights = level::groundWeights(grid_, cover);
        } else {
            field.colours.reserve(grid_.heights.size());
            for (const auto& w : level::groundWeights(grid_, cover)) {
                const auto share = [&w](std::size_t k) {
                    return static_cast<float>(w[k]) / 255.0f;
                };
                // Grass takes what the other four leave. Weights of 51 for track and 102 for rock
                // are shares of 0.2 and 0.4, which leaves 0.4 grass. The lower bound of 0 holds if
                // the four together exceed 255.
                const float grass =
                    std::max(1.0f - share(0) - share(1) - share(2) - share(3), 0.0f);
                const Color c = grassColor * grass + trackColor * share(0) + rockColor * share(1) +
                                sandColor * share(2) + snowColor * share(3);
                // Alpha is set to 1 whatever the blended colours carry, so the ground is opaque.
                field.colours.push_back(toBytes(Color(glm::vec3(c), 1.0f)));
            }
        }
        ground->setField(std::move(field));
    }
}

// Each river gets two kinds of object: invisible trigger boxes that mark where the water is, and
// flat planes that show it, one for each pair of neighbouring points. A river with fewer than two
// points gets no plane.
void LevelTerrain::addWater() {
    for (const TerrainRiver& river : rivers) {
        const level::RiverPath path = toPath(river);
        for (const level::WaterVolume& volume : level::waterVolumes(path)) {
            SceneObject& water = engine().createObject("Water");
            // Built switched off, so that the collider first comes on with its real shape.
            water.setActive(false);
            water.setTag("Water");
            water.transform().setParent(&transform(), false);
            water.transform().setPositionAndRotation(
                volume.centre, quatFromEuler(Vec3(0.0f, volume.yawDegrees, 0.0f)));
            auto& box = water.addComponent<BoxCollider>();
            box.setTrigger(true);
            box.setSize(volume.size);
            water.setActive(true);
        }
        // The surface covers the fords too: there the water is only shallow.
        for (std::size_t i = 1; i < river.points.size(); ++i) {
            const Vec2 a = river.points[i - 1];
            const Vec2 b = river.points[i];
            const float length = glm::length(b - a);
            // Two equal points in a row have no direction; dividing by their distance of 0 would
            // put NaN into the transform.
            if (length <= 0.0f) {
                continue;
            }
            const Vec2 mid = (a + b) * 0.5f;
            const Vec2 direction = (b - a) / length;
            SceneObject& surface = engine().createObject("WaterSurface");
            surface.transform().setParent(&transform(), false);
            // The second part of a Vec2 is world z. The yaw turns the plane's z axis along the
            // segment: direction (0, 1) gives 0 degrees, (1, 0) gives 90.
            surface.transform().setPositionAndRotation(
                Vec3(mid.x, river.waterLevel, mid.y),
                quatFromEuler(
                    Vec3(0.0f, glm::degrees(std::atan2(direction.x, direction.y)), 0.0f)));
            // Each plane reaches a quarter of the width past both ends, so neighbours overlap at a
            // bend. With width 16 and a segment of 40 the plane measures 15.2 by 48, which is a
            // scale of 1.52 by 4.8.
            surface.transform().setLocalScale(
                Vec3(river.width * 0.95f, 1.0f, length + river.width * 0.5f) / kPlaneSize);
            auto& mesh = surface.addComponent<MeshRenderer>();
            mesh.setMesh("plane");
            mesh.color = waterColor;
            mesh.transparent = true;
        }
    }
}

void LevelTerrain::addBorderWalls() {
    if (borderWidth <= 0.0f) {
        return;
    }
    const Vec2 low = grid_.origin;
    const Vec2 high = low + Vec2(grid_.sizeX(), grid_.sizeZ());
    // Each edge from one corner to the next; the wall's centre line is the edge itself.
    const std::array<std::pair<Vec2, Vec2>, 4> edges{{{low, Vec2(high.x, low.y)},
                                                      {Vec2(high.x, low.y), high},
                                                      {high, Vec2(low.x, high.y)},
                                                      {Vec2(low.x, high.y), low}}};
    for (const auto& [from, to] : edges) {
        const float length = glm::length(to - from);
        const Vec2 direction = (to - from) / length;
        // Rounding up keeps a piece from being longer than kWallPiece, and dividing the edge
        // evenly leaves no remainder. An edge of 1000 gets 16 pieces of 62.5.
        const int pieces = static_cast<int>(std::ceil(length / kWallPiece));
        const float piece = length / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) {
            float bottom = std::numeric_limits<float>::max();
            float top = std::numeric_limits<float>::lowest();
            // The first sample replaces both starting extremes. Steps of half a cell catch the
            // rises and dips between the piece's ends, which its two end heights alone would miss.
            for (float along = 0.0f; along <= piece; along += grid_.cellSize * 0.5f) {
                const Vec2 p = from + direction * (piece * static_cast<float>(i) + along);
                const float h = grid_.heightAt(p.x, p.y);
                bottom = std::min(bottom, h);
                top = std::max(top, h);
            }
            // Ground between 20 and 28 gives a wall from 14 to 33: 19 high, with its centre at
            // 23.5.
            bottom -= kWallBelow;
            top += kWallAbove;
            const Vec2 mid = from + direction * (piece * (static_cast<float>(i) + 0.5f));
            SceneObject& wall = engine().createObject("BorderWall");
            wall.setActive(false);
            wall.transform().setParent(&transform(), false);
            wall.transform().setPositionAndRotation(
                Vec3(mid.x, (bottom + top) * 0.5f, mid.y),
                quatFromEuler(
                    Vec3(0.0f, glm::degrees(std::atan2(direction.x, direction.y)), 0.0f)));
            // The added thickness lets each piece reach 2 past both ends, so neighbours overlap
            // and the walls of two edges close the corner between them.
            const Vec3 size(kWallThickness, top - bottom, piece + kWallThickness);
            wall.transform().setLocalScale(size);
            wall.addComponent<BoxCollider>();
            auto& mesh = wall.addComponent<MeshRenderer>();
            mesh.setMesh("box");
            mesh.color = rockColor;
            wall.setActive(true);
        }
    }
}

void LevelTerrain::placeAnchors() {
    // Outer anchors first: an anchor placed after those below it would carry them away.
    std::vector<RouteAnchor*> anchors = engine().findObjectsOfType<RouteAnchor>(true);
    // Counts the parents above an anchor. An anchor's ancestor always has a smaller count than the
    // anchor itself, which is all the sort needs.
    const auto depth = [](const RouteAnchor* anchor) {
        int d = 0;
        for (const Transform* up = anchor->transform().parent(); up != nullptr; up = up->parent()) {
            ++d;
        }
        return d;
    };
    // Stable, so anchors of equal depth keep the order in which they were found.
    std::stable_sort(
        anchors.begin(), anchors.end(),
        [&](const RouteAnchor* a, const RouteAnchor* b) { return depth(a) < depth(b); });
    for (RouteAnchor* anchor : anchors) {
        // A failed anchor is only reported; the remaining ones are still placed.
        if (!anchor->place(grid_)) {
            log().warning("route anchor on '" + anchor->object().path() +
                          "' has no route point to stand on");
        }
    }
}

} // namespace tw
