#pragma once

#include "engine/core/Math.h"
#include "level/TerrainShape.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tw::scenery {

// The props that dress the level terrain, placed as plain functions of the terrain, the level
// data and the terrain's seed, so the same scene always grows the same world.
enum class PropKind {
    Broadleaf,
    Conifer,
    Bush,
    Rock,
    Boulder,
    Tent,
    Hut,
    Sandbags,
    Crates,
    FlagPole,
    Signpost,
    Fence,
    Plank,
    FordPost,
};
inline constexpr int kPropKinds = 14;

// Whether a kind blocks vehicles when it stands where they can reach.
bool solidKind(PropKind kind);
// How far from its centre (metres, across the ground) a kind's collider reaches at scale 1.
float footprint(PropKind kind);

struct Placement {
    PropKind kind = PropKind::Rock;
    Vec3 position{0.0f}; // on the ground
    float yawDegrees = 0.0f;
    float scale = 1.0f;
    int variant = 0;    // which of the kind's looks, from 0
    bool solid = false; // has a collider
};

// Where nothing solid may stand: the driving lines (routes, patrol loops) and the points the
// levels use (checkpoints, zones, hazards, posts), each with the room it needs.
struct KeepClear {
    struct Line {
        std::vector<Vec2> points;
        float radius = 14.0f;
        bool closed = false;
    };
    struct Point {
        Vec2 at{0.0f};
        float radius = 10.0f;
    };
    std::vector<Line> lines;
    std::vector<Point> points;
};

// A coarse map of the distance to the nearest keep-clear feature's edge (negative inside it),
// held at most to `reach` metres.
class ClearanceMap {
public:
    ClearanceMap(const level::HeightGrid& grid, const KeepClear& keep, float cell = 4.0f,
                 float reach = 160.0f);
    // Metres from the nearest feature's edge at (x, z), bilinear between cells.
    float at(Vec2 p) const;

private:
    Vec2 origin_{0.0f};
    float cell_ = 4.0f;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> distance_;
};

// One region's mix: how many of each kind grow per hectare where the ground suits it.
struct Region {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    float trees = 0.0f;        // per hectare on open grass
    float coniferShare = 0.5f; // of the trees
    float bushes = 0.0f;
    float rocks = 0.0f;    // on rocky ground this many, a fifth of them on grass
    float clumping = 0.5f; // 0 spread evenly, 1 in thick woods with open land between
};

// Solid props keep this far from keep-clear features, props one can drive through less.
inline constexpr float kSolidClearance = 0.0f; // beyond each feature's own radius
inline constexpr float kSoftClearance = -6.0f; // a bush may stand 6 m into a line's margin
// Solid props this far from every feature are only seen: nothing drives there.
inline constexpr float kColliderReach = 150.0f;

struct ScatterInput {
    const level::HeightGrid* grid = nullptr;
    std::span<const Region> regions;
    const ClearanceMap* clearance = nullptr;
    std::uint32_t seed = 1;
    float edgeMargin = 40.0f; // none nearer the map's edge than this
};

// Trees, bushes and rocks over the regions.
std::vector<Placement> scatterNature(const ScatterInput& input);

// A base beside a route's end: tents, a hut, sandbags, crates, a flag and a signpost, on the
// side with more room, turned to face the route. `along` is the route's heading there.
std::vector<Placement> baseCamp(const level::HeightGrid& grid, const ClearanceMap& clearance,
                                Vec2 end, Vec2 along, std::uint32_t seed, bool signpost);

// Planks across a ford along the track's heading and posts marking its edges. `bedHeight` is
// the ford's bed.
std::vector<Placement> plankFord(Vec2 ford, Vec2 along, float length, float width, float bedHeight);

// Fence runs on both sides of a route's first stretch, and signposts along it, never solid.
std::vector<Placement> routeDressing(const level::HeightGrid& grid, std::span<const Vec2> route,
                                     float halfWidth);

// The distance from `p` to a line (closed: back to its first point).
float distanceToLine(std::span<const Vec2> points, bool closed, Vec2 p);

} // namespace tw::scenery
