#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tw::level {

// Bounds on the scene data that drives terrain building's loops and allocations.
inline constexpr float kWorldLimit = 10'000.0f;     // metres from the origin, for any point
inline constexpr float kMaxLineLength = 100'000.0f; // metres along a route or a river
inline constexpr int kMaxOctaves = 12;
inline constexpr int kMaxGridSide = 2049; // grid points along a side

// Rolling hills: seeded gradient noise summed over octaves.
struct HillSettings {
    std::uint32_t seed = 1;
    float baseHeight = 20.0f;
    float amplitude = 18.0f;   // metres, first octave
    float wavelength = 220.0f; // metres, first octave
    int octaves = 4;
    float persistence = 0.45f; // each octave's amplitude relative to the one before
};

// A driving track: the ground along the line is cut and filled to a smooth profile that climbs
// at most `maxGrade`, and blended back into the hills across the shoulders.
struct TrackPath {
    std::vector<Vec2> points; // (x, z)
    float width = 12.0f;
    float shoulder = 10.0f;
    float maxGrade = 0.12f;
};

// A river bed below `waterLevel`, with banks sloping up into the hills. At a ford the bed rises
// to `fordDepth` below the surface for `fordLength` metres, so that tracks can cross.
struct RiverPath {
    std::vector<Vec2> points;
    float width = 16.0f;
    float bankWidth = 24.0f;
    float waterLevel = 12.0f;
    float depth = 3.5f;
    std::vector<Vec2> fords; // points on or near the river line
    float fordLength = 22.0f;
    float fordDepth = 0.35f;
};

// Heights on a regular grid over X and Z, its corner at `origin`.
struct HeightGrid {
    int columns = 0;
    int rows = 0;
    Vec2 origin{0.0f};
    float cellSize = 1.0f;
    std::vector<float> heights; // row by row (Z), then X
    // Per sample, how much of it is track and how much river bed or bank (0..1), for colouring.
    std::vector<float> trackMask;
    std::vector<float> riverMask;

    float sizeX() const { return cellSize * static_cast<float>(columns - 1); }
    float sizeZ() const { return cellSize * static_cast<float>(rows - 1); }
    float at(int column, int row) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
    // Bilinear, clamped to the edges.
    float heightAt(float x, float z) const;
};

struct GridSettings {
    int columns = 501;
    int rows = 501;
    Vec2 origin{-800.0f, -800.0f};
    float cellSize = 3.2f;
};

// The whole terrain: hills, then the river beds, then the tracks (which win where they cross a
// river, as they should only at fords).
// Calls `rows(first, last)` for bands of the rows 0..count on a few threads at once and returns
// when all are done. Each row must be worked out on its own (no row reads another's results), so
// the outcome is the same however the rows are shared out.
void forRowBands(int count, const std::function<void(int first, int last)>& rows);

HeightGrid buildTerrain(const GridSettings& grid, const HillSettings& hills,
                        std::span<const TrackPath> tracks, std::span<const RiverPath> rivers);

// The map's border: within `width` metres of the grid's edge the ground rises smoothly by up to
// `height` metres, a ridge that closes the map in.
void raiseBorder(HeightGrid& grid, float width, float height);

// Metres from (x, z) to the nearest edge of the grid, negative outside it.
float distanceInside(const HeightGrid& grid, float x, float z);

// Smooth hills alone, before rivers and tracks.
float hillHeight(const HillSettings& hills, float x, float z);

// A box of water below the surface: centre, heading about Y (degrees, 0 along +Z) and size
// (x across, y up, z along).
struct WaterVolume {
    Vec3 centre{0.0f};
    float yawDegrees = 0.0f;
    Vec3 size{1.0f};
};

// Boxes that fill the river's channel segment by segment, leaving out the fords.
std::vector<WaterVolume> waterVolumes(const RiverPath& river);

// Distance along a polyline to its closest point to `p` and the distance from the line.
struct LineProjection {
    float along = 0.0f;
    float distance = 0.0f;
};
LineProjection projectOnLine(std::span<const Vec2> points, Vec2 p);

} // namespace tw::level
