/*
 * Decides where props stand in a level and returns them as lists of placements. ClearanceMap is
 * built first from the routes and points to keep clear; the nature scatter and the base camp then
 * ask it how much room a spot has, while the ford and the route's fences are laid out from
 * geometry alone. Every random choice is a hash of coordinates, a seed and a salt, so the same
 * input gives the same props. Throughout, the y of a Vec2 is the world's z.
 */
#include "world/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tw::scenery {

namespace {

// A repeatable value in [0, 1) for a lattice point of one layer of the scatter.
float hash01(std::int32_t x, std::int32_t z, std::uint32_t seed, std::uint32_t salt) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
    // still give a repeatable result. Changing any constant here moves every scattered prop.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u +
                      salt * 3266489917u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
    // never 1. Callers rely on this: multiplied by 3 and truncated it gives 0, 1 or 2, never 3.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Value noise: the four lattice corners around the point get hashed values, blended with weights
// that flatten out at the corners so no creases show along cell borders. Rounding down rather than
// truncating keeps it continuous below zero: x = -10 with a cell of 90 lies in cell -1 at u =
// 0.89, not in cell 0 at -0.11.
float smoothValue(const Vec2& p, float cell, std::uint32_t seed, std::uint32_t salt) {
    const float fx = std::floor(p.x / cell);
    const float fz = std::floor(p.y / cell);
    const auto x0 = static_cast<std::int32_t>(fx);
    const auto z0 = static_cast<std::int32_t>(fz);
    const float u = p.x / cell - fx;
    const float v = p.y / cell - fz;
    const float su = u * u * (3.0f - 2.0f * u);
    const float sv = v * v * (3.0f - 2.0f * v);
    const float a = hash01(x0, z0, seed, salt);
    const float b = hash01(x0 + 1, z0, seed, salt);
    const float c = hash01(x0, z0 + 1, seed, salt);
    const float d = hash01(x0 + 1, z0 + 1, seed, salt);
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}

// Projects p onto the line and clamps the result to the segment's ends. For a = (0, 0), b = (10,
// 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A segment of no length counts
// as the point a, which avoids dividing by zero.
float segmentDistance(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// The grid's masks at a point, from the nearest sample.
struct Ground {
    float height = 0.0f;
    float slope = 0.0f;
    float track = 0.0f;
    float river = 0.0f;
};

Ground groundAt(const level::HeightGrid& grid, Vec2 p) {
    // The sample is kept one in from the border so that the slope below has a neighbour on each
    // side; the grid therefore needs at least three columns and three rows.
    const int c = std::clamp(static_cast<int>(std::lround((p.x - grid.origin.x) / grid.cellSize)),
                             1, grid.columns - 2);
    const int r = std::clamp(static_cast<int>(std::lround((p.y - grid.origin.y) / grid.cellSize)),
                             1, grid.rows - 2);
    const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) +
                          static_cast<std::size_t>(c);
    // Slope is rise over run across two cells: neighbours at 10 m and 12 m on a 2 m grid give 2 /
    // 4 = 0.5. The height, unlike the slope and masks, is taken at the exact point.
    const float dx = (grid.at(c + 1, r) - grid.at(c - 1, r)) / (2.0f * grid.cellSize);
    const float dz = (grid.at(c, r + 1) - grid.at(c, r - 1)) / (2.0f * grid.cellSize);
    return {grid.heightAt(p.x, p.y), std::sqrt(dx * dx + dz * dz), grid.trackMask[i],
            grid.riverMask[i]};
}

// The upper edges are exclusive, so a point on a border shared by two regions belongs to one of
// them. Where regions overlap the earlier one wins. The result points into the caller's span, and
// is null outside all regions.
const Region* regionAt(std::span<const Region> regions, Vec2 p) {
    for (const Region& region : regions) {
        if (p.x >= region.min.x && p.x < region.max.x && p.y >= region.min.y &&
            p.y < region.max.y) {
            return &region;
        }
    }
    return nullptr;
}

Vec2 perpendicular(Vec2 along) {
    return {along.y, -along.x}; // to the right of the heading, seen from above
}

// Degrees from +z towards +x, hence x as the first argument: (0, 1) gives 0 and (1, 0) gives 90.
float headingDegrees(Vec2 along) {
    return glm::degrees(std::atan2(along.x, along.y));
}

} // namespace

// Solid kinds must keep kSolidClearance in the scatter, the others only kSoftClearance. With no
// default label, a compiler that checks switches over enums can point out a newly added kind.
bool solidKind(PropKind kind) {
    switch (kind) {
    case PropKind::Broadleaf:
    case PropKind::Conifer:
    case PropKind::Rock:
    case PropKind::Boulder:
    case PropKind::Tent:
    case PropKind::Hut:
    case PropKind::Sandbags:
    case PropKind::Crates:
    case PropKind::FlagPole:
        return true;
    case PropKind::Bush:
    case PropKind::Signpost:
    case PropKind::Fence:
    case PropKind::Plank:
    case PropKind::FordPost:
        break;
    }
    return false;
}

// Radius in metres at scale 1, which callers subtract from the clearance at a spot. A kind that is
// given too small a value here ends up closer to the routes.
float footprint(PropKind kind) {
    switch (kind) {
    case PropKind::Broadleaf:
    case PropKind::Conifer:
        return 0.4f; // the trunk
    case PropKind::Rock:
        return 1.0f;
    case PropKind::Boulder:
        return 2.2f;
    case PropKind::Tent:
        return 2.6f;
    case PropKind::Hut:
        return 3.2f;
    case PropKind::Sandbags:
        return 1.7f;
    case PropKind::Crates:
        return 1.0f;
    case PropKind::FlagPole:
        return 0.15f;
    case PropKind::Bush:
        return 1.0f;
    case PropKind::Signpost:
        return 0.6f;
    case PropKind::Fence:
        return 2.1f;
    case PropKind::Plank:
        return 3.0f;
    case PropKind::FordPost:
        return 0.1f;
    }
    return 1.0f;
}

// Without points the distance is infinite, so an absent line never limits anything. Starting from
// the first point also covers a line of one point. Closing needs three points, since with two the
// closing segment would be the same one again.
float distanceToLine(std::span<const Vec2> points, bool closed, Vec2 p) {
    if (points.empty()) {
        return std::numeric_limits<float>::infinity();
    }
    float best = glm::length(p - points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        best = std::min(best, segmentDistance(points[i - 1], points[i], p));
    }
    if (closed && points.size() > 2) {
        best = std::min(best, segmentDistance(points.back(), points.front(), p));
    }
    return best;
}

// Stores, for each cell corner, the distance to the nearest feature's edge, negative inside its
// radius. The minimum cell size keeps a zero or negative argument from dividing by zero and limits
// the size of the map.
ClearanceMap::ClearanceMap(const level::HeightGrid& grid, const KeepClear& keep, float cell,
                           float reach)
    : origin_(grid.origin), cell_(std::max(cell, 0.5f)) {
    // The extra one puts samples on both borders: 100 m in 2 m cells needs 51 columns.
    columns_ = static_cast<int>(std::ceil(grid.sizeX() / cell_)) + 1;
    rows_ = static_cast<int>(std::ceil(grid.sizeZ() / cell_)) + 1;
    // Cells that no feature lowers keep this value, so the map cannot tell distances beyond reach
    // apart.
    distance_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), reach);
    // Each feature lowers the cells within its reach: a segment or point at a time.
    const auto visit = [&](Vec2 low, Vec2 high, auto&& distanceTo) {
        // The box is rounded outwards and then cut to the map. A feature wholly outside leaves the
        // first index above the last, and the loops do nothing.
        const int c0 = std::max(0, static_cast<int>(std::floor((low.x - origin_.x) / cell_)));
        const int c1 =
            std::min(columns_ - 1, static_cast<int>(std::ceil((high.x - origin_.x) / cell_)));
        const int r0 = std::max(0, static_cast<int>(std::floor((low.y - origin_.y) / cell_)));
        const int r1 =
            std::min(rows_ - 1, static_cast<int>(std::ceil((high.y - origin_.y) / cell_)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const Vec2 p = origin_ + Vec2(static_cast<float>(c), static_cast<float>(r)) * cell_;
                float& d =
                    distance_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                              static_cast<std::size_t>(c)];
                d = std::min(d, distanceTo(p));
            }
        }
    };
    for (const KeepClear::Line& line : keep.lines) {
        const std::size_t count = line.points.size();
        // For a line without points count - 1 wraps round to a huge number; the count > 1 test in
        // the loop below keeps it from being used.
        const std::size_t segments = line.closed && count > 2 ? count : count - 1;
        if (count == 1) {
            const Vec2 a = line.points[0];
            visit(a - Vec2(reach + line.radius), a + Vec2(reach + line.radius),
                  [&](Vec2 p) { return glm::length(p - a) - line.radius; });
        }
        for (std::size_t i = 0; count > 1 && i < segments; ++i) {
            const Vec2 a = line.points[i];
            // The remainder only matters for a closed line: with 4 points, segment 3 runs from
            // point 3 back to point 0.
            const Vec2 b = line.points[(i + 1) % count];
            // Farther out than this a feature cannot lower a cell: with a reach of 20 and a radius
            // of 4, a cell 24 m away would get 20, the value it started with.
            const float grow = reach + line.radius;
            visit(glm::min(a, b) - Vec2(grow), glm::max(a, b) + Vec2(grow),
                  [&](Vec2 p) { return segmentDistance(a, b, p) - line.radius; });
        }
    }
    for (const KeepClear::Point& point : keep.points) {
        const float grow = reach + point.radius;
        visit(point.at - Vec2(grow), point.at + Vec2(grow),
              [&](Vec2 p) { return glm::length(p - point.at) - point.radius; });
    }
}

// Points outside the map read its nearest border. The answer is deliberately on the low side and
// tops out below reach: with a reach of 20 and 2 m cells it is at most 20 - 1.42 = 18.58.
float ClearanceMap::at(Vec2 p) const {
    const float fx = std::clamp((p.x - origin_.x) / cell_, 0.0f, static_cast<float>(columns_ - 1));
    const float fz = std::clamp((p.y - origin_.y) / cell_, 0.0f, static_cast<float>(rows_ - 1));
    // Stops one short of the last column so that c + 1 exists. On the far border of 51 columns fx
    // is 50, which gives c = 49 and u = 1, and so still reads the last sample.
    const int c = std::min(static_cast<int>(fx), columns_ - 2);
    const int r = std::min(static_cast<int>(fz), rows_ - 2);
    const float u = fx - static_cast<float>(c);
    const float v = fz - static_cast<float>(r);
    const auto d = [this](int cc, int rr) {
        return distance_[static_cast<std::size_t>(rr) * static_cast<std::size_t>(columns_) +
                         static_cast<std::size_t>(cc)];
    };
    const float a = d(c, r) + (d(c + 1, r) - d(c, r)) * u;
    const float b = d(c, r + 1) + (d(c + 1, r + 1) - d(c, r + 1)) * u;
    // Bilinear between cells can stray up to half a cell's diagonal from the true distance.
    return a + (b - a) * v - cell_ * 0.71f;
}

// Walks three lattices and drops candidates by region, density and clearance in turn. Lattice
// points are multiples of the spacing in world coordinates, not offsets from the grid's origin, so
// resizing the level does not reshuffle the candidates. Without a grid, heights or a clearance map
// the result is empty.
std::vector<Placement> scatterNature(const ScatterInput& input) {
    std::vector<Placement> out;
    if (input.grid == nullptr || input.clearance == nullptr || input.grid->heights.empty()) {
        return out;
    }
    const level::HeightGrid& grid = *input.grid;
    struct Layer {
        std::uint32_t salt;
        float spacing; // metres between the lattice's candidates
    };
    // Trees, bushes, rocks: each a jittered lattice of candidates kept by density.
    constexpr std::array<Layer, 3> kLayers{{{1, 7.0f}, {2, 6.0f}, {3, 11.0f}}};
    for (std::size_t layer = 0; layer < kLayers.size(); ++layer) {
        const Layer& l = kLayers[layer];
        const auto first = [&](float o) {
            return static_cast<std::int32_t>(std::ceil(o / l.spacing));
        };
        // The margin applies to the lattice point, and the jitter below can carry a prop up to
        // half a spacing past it. A margin too wide for the grid leaves an empty range and no
        // props.
        const std::int32_t c0 = first(grid.origin.x + input.edgeMargin);
        const std::int32_t c1 = static_cast<std::int32_t>(
            std::floor((grid.origin.x + grid.sizeX() - input.edgeMargin) / l.spacing));
        const std::int32_t r0 = first(grid.origin.y + input.edgeMargin);
        const std::int32_t r1 = static_cast<std::int32_t>(
            std::floor((grid.origin.y + grid.sizeZ() - input.edgeMargin) / l.spacing));
        for (std::int32_t r = r0; r <= r1; ++r) {
            for (std::int32_t c = c0; c <= c1; ++c) {
                // Each choice for a candidate has its own salt, so position, chance and look are
                // independent. The layers use 11 to 17, 21 to 27 and 31 to 37, clear of the 7 of
                // the woods' noise and the 41 of the camp. The jitter stays within half a spacing:
                // c = 2 with a hash of 0.9 gives 2.4 * 7 = 16.8 m.
                const Vec2 p(
                    (static_cast<float>(c) + hash01(c, r, input.seed, l.salt * 10 + 1) - 0.5f) *
                        l.spacing,
                    (static_cast<float>(r) + hash01(c, r, input.seed, l.salt * 10 + 2) - 0.5f) *
                        l.spacing);
                const Region* region = regionAt(input.regions, p);
                if (region == nullptr) {
                    continue;
                }
                const float chance = hash01(c, r, input.seed, l.salt * 10 + 3);
                const Ground g = groundAt(grid, p);
                const float hectares = l.spacing * l.spacing / 10000.0f;
                float density = 0.0f;
                PropKind kind = PropKind::Rock;
                float scale = 1.0f;
                const float look = hash01(c, r, input.seed, l.salt * 10 + 4);
                if (layer == 0) {
                    // Woods come in clumps: a slow noise thins the trees between them.
                    const float wood = smoothValue(p, 90.0f, input.seed, 7);
                    // A clumping of 0 gives 1 everywhere, an even wood. At 1 the noise decides
                    // alone: below about 0.29 no trees stand, and 0.5 gives half the density. In
                    // between the two are mixed: clumping 0.5 with noise 0.5 gives 0.75.
                    const float clump = std::clamp(1.0f - region->clumping +
                                                       region->clumping * (wood * 2.4f - 0.7f),
                                                   0.0f, 2.0f);
                    const bool open = g.track < 0.02f && g.river < 0.15f && g.slope < 0.55f;
                    density = open ? region->trees * clump : 0.0f;
                    kind = look < region->coniferShare ? PropKind::Conifer : PropKind::Broadleaf;
                    scale = 0.75f + 0.55f * hash01(c, r, input.seed, l.salt * 10 + 5);
                } else if (layer == 1) {
                    const bool open = g.track < 0.05f && g.river < 0.6f && g.slope < 0.7f;
                    density = open ? region->bushes : 0.0f;
                    kind = PropKind::Bush;
                    scale = 0.7f + 0.7f * hash01(c, r, input.seed, l.salt * 10 + 5);
                } else {
                    // Rises from 0 at a slope of 0.3 to 1 at 0.7. Level ground still gets a fifth
                    // of the region's rocks, and a slope of 0.5 gets 0.6 of them.
                    const float rocky = std::clamp((g.slope - 0.3f) * 2.5f, 0.0f, 1.0f);
                    density = g.track < 0.02f ? region->rocks * (0.2f + 0.8f * rocky) : 0.0f;
                    kind = look < 0.25f ? PropKind::Boulder : PropKind::Rock;
                    scale = 0.6f + 0.9f * hash01(c, r, input.seed, l.salt * 10 + 5);
                }
                // Turns a density per hectare into a chance per candidate: a tree candidate stands
                // for 49 square metres, so 100 trees per hectare keep it with a chance of 0.49.
                // Above about 204 per hectare every tree candidate passes and a higher density
                // adds nothing. A density of 0 always drops out, because chance is never negative.
                if (chance >= density * hectares) {
                    continue;
                }
                const float room = input.clearance->at(p);
                const bool solid = solidKind(kind);
                // The room is measured from the prop's edge, not its centre: a boulder at scale
                // 1.5 takes up 3.3 m of it.
                const float needs = footprint(kind) * scale;
                if (room - needs < (solid ? kSolidClearance : kSoftClearance)) {
                    continue;
                }
                Placement placement;
                placement.kind = kind;
                placement.position = Vec3(p.x, g.height, p.y);
                placement.yawDegrees = 360.0f * hash01(c, r, input.seed, l.salt * 10 + 6);
                placement.scale = scale;
                placement.variant =
                    static_cast<int>(hash01(c, r, input.seed, l.salt * 10 + 7) * 3.0f);
                // A solid kind standing kColliderReach or more from everything kept clear is still
                // placed, but not marked solid.
                placement.solid = solid && room < kColliderReach;
                out.push_back(placement);
            }
        }
    }
    return out;
}

// Lays a fixed set of pieces out around a centre beside the route's end. All offsets are relative
// to the heading and the chosen side, so the camp is mirrored when it goes to the left.
std::vector<Placement> baseCamp(const level::HeightGrid& grid, const ClearanceMap& clearance,
                                Vec2 end, Vec2 along, std::uint32_t seed, bool signpost) {
    std::vector<Placement> out;
    // Normalizing a heading of no length would give values that are not numbers and spread them to
    // every piece, so +z stands in.
    along = glm::length(along) > 0.0f ? glm::normalize(along) : Vec2(0.0f, 1.0f);
    const Vec2 right = perpendicular(along);
    // The camp's centre 30 m to the side with more room.
    const Vec2 leftCentre = end - right * 30.0f;
    const Vec2 rightCentre = end + right * 30.0f;
    // Equal room on both sides picks the right.
    const float side = clearance.at(rightCentre) >= clearance.at(leftCentre) ? 1.0f : -1.0f;
    const Vec2 out1 = right * side; // away from the route
    const Vec2 centre = end + out1 * 30.0f;
    const float facing = headingDegrees(-out1); // towards the route
    struct Piece {
        PropKind kind;
        float across; // metres further from the route than the centre
        float ahead;  // metres along the route's heading
        float turn;   // degrees from facing the route
    };
    // For an end at (0, 0), heading +z and the camp on the right, the centre is (30, 0), the hut
    // stands at (35, 8) and facing is -90 degrees. Negative values of across lie nearer the route.
    constexpr std::array<Piece, 13> kPieces{{
        {PropKind::Tent, 4.0f, -7.0f, 90.0f},
        {PropKind::Tent, 4.0f, 0.0f, 90.0f},
        {PropKind::Hut, 5.0f, 8.0f, 0.0f},
        {PropKind::FlagPole, -5.0f, 3.0f, 0.0f},
        {PropKind::Crates, -2.0f, -3.0f, 15.0f},
        {PropKind::Crates, -1.5f, 12.0f, -30.0f},
        {PropKind::Sandbags, -6.0f, -10.0f, 0.0f},
        {PropKind::Sandbags, -6.5f, -6.4f, 8.0f},
        {PropKind::Sandbags, -6.5f, 10.5f, -8.0f},
        {PropKind::Sandbags, -6.0f, 14.1f, 0.0f},
        {PropKind::Sandbags, 9.5f, -3.0f, 90.0f},
        {PropKind::Sandbags, 9.5f, 1.0f, 90.0f},
        {PropKind::Sandbags, 9.5f, 5.0f, 90.0f},
    }};
    for (const Piece& piece : kPieces) {
        const Vec2 p = centre + out1 * piece.across + along * piece.ahead;
        // Pieces that would crowd a route or a level's point stay out.
        if (clearance.at(p) - footprint(piece.kind) < kSolidClearance) {
            continue;
        }
        Placement placement;
        placement.kind = piece.kind;
        placement.position = Vec3(p.x, grid.heightAt(p.x, p.y), p.y);
        placement.yawDegrees = facing + piece.turn;
        // Hashed from the position in whole metres, so a piece keeps its look for the same seed
        // and place.
        placement.variant = static_cast<int>(
            hash01(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y), seed, 41) *
            3.0f);
        placement.solid = true;
        out.push_back(placement);
    }
    if (signpost) {
        // Beside the track, on the camp's side, pointing the way.
        const Vec2 p = end + out1 * 9.0f + along * 4.0f;
        // Placed without asking the clearance map, since it belongs beside the track, and not
        // solid.
        out.push_back({PropKind::Signpost, Vec3(p.x, grid.heightAt(p.x, p.y), p.y),
                       headingDegrees(along), 1.0f, 0, false});
    }
    return out;
}

// Lays planks and edge posts in rows that start half the length before the ford's centre.
// Everything sits at bedHeight instead of following the ground, so the crossing is level.
std::vector<Placement> plankFord(Vec2 ford, Vec2 along, float length, float width,
                                 float bedHeight) {
    std::vector<Placement> out;
    along = glm::length(along) > 0.0f ? glm::normalize(along) : Vec2(0.0f, 1.0f);
    const Vec2 right = perpendicular(along);
    const float heading = headingDegrees(along);
    constexpr float kPlankPitch = 0.5f;
    const int planks = static_cast<int>(length / kPlankPitch);
    // Both ends are included: a length of 10 gives 21 planks from -5 to +5. A remainder shorter
    // than the pitch stays uncovered at the far end. The scale is 1 for a width of 6.
    for (int i = 0; i <= planks; ++i) {
        const Vec2 p = ford + along * (static_cast<float>(i) * kPlankPitch - length * 0.5f);
        out.push_back(
            {PropKind::Plank, Vec3(p.x, bedHeight, p.y), heading, width / 6.0f, i % 3, false});
    }
    constexpr float kPostPitch = 4.0f;
    const int posts = static_cast<int>(length / kPostPitch);
    // Posts come in pairs 0.8 m outside the planks' edges. A length of 10 gives pairs at -5, -1
    // and 3.
    for (int i = 0; i <= posts; ++i) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vec2 p = ford + along * (static_cast<float>(i) * kPostPitch - length * 0.5f) +
                           right * side * (width * 0.5f + 0.8f);
            out.push_back(
                {PropKind::FordPost, Vec3(p.x, bedHeight, p.y), heading, 1.0f, i % 2, false});
        }
    }
    return out;
}

std::vector<Placement> routeDressing(const level::HeightGrid& grid, std::span<const Vec2> route,
                                     float halfWidth) {
    std::vector<Placement> out;
    if (route.size() < 2) {
        return out;
    }
    // Fence segments along both sides of the first 48 m, leaving the start itself open.
    constexpr float kFenceFrom = 14.0f;
    constexpr float kFenceTo = 62.0f;
    constexpr float kSegment = 4.0f;
    float travelled = 0.0f;
    for (std::size_t i = 1; i < route.size() && travelled < kFenceTo; ++i) {
        const Vec2 a = route[i - 1];
        const Vec2 b = route[i];
        const float length = glm::length(b - a);
        // Repeated route points have no direction, and dividing by their distance would spoil the
        // placements that follow.
        if (length <= 0.0f) {
            continue;
        }
        const Vec2 along = (b - a) / length;
        const Vec2 right = perpendicular(along);
        // Each leg of the route starts its fence afresh and only whole segments are placed: a 10 m
        // leg gets two and leaves 2 m open, and a leg under 4 m gets none.
        for (float s = 0.0f; s + kSegment <= length; s += kSegment) {
            // The segment's middle is what counts, measured from the route's start. On a first leg
            // of 20 m the segment from 8 to 12 is skipped and the one from 12 to 16, with its
            // middle at 14, is the first placed.
            const float at = travelled + s + kSegment * 0.5f;
            if (at < kFenceFrom || at > kFenceTo) {
                continue;
            }
            for (const float side : {-1.0f, 1.0f}) {
                const Vec2 p =
                    a + along * (s + kSegment * 0.5f) + right * side * (halfWidth + 3.0f);
                out.push_back({PropKind::Fence, Vec3(p.x, grid.heightAt(p.x, p.y), p.y),
                               headingDegrees(along) + 90.0f, 1.0f, 0, false});
            }
        }
        // Adds the whole leg, including any part left without fence, so the limits keep measuring
        // distance along the route.
        travelled += length;
    }
    return out;
}

} // namespace tw::scenery
