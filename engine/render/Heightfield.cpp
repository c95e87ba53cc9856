/*
 * Turns a grid of height samples into render meshes, tile by tile, and measures what coarser tiles
 * lose. A field should pass valid first, because the other functions divide by columns - 1 and
 * rows - 1 and index the sample arrays unchecked. heightfieldTileRanges cuts the grid into ranges,
 * and makeHeightfieldTile meshes one of them, taking its vertices from sampleVertex.
 * heightfieldTileErrors rates a range at doubling steps, and heightfieldSkirtDepth turns an error
 * into a depth that makeHeightfieldTile accepts. Nothing is kept between calls.
 */
#include "engine/render/Heightfield.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <utility>

namespace tw::render {

// Stops at the first failed check and puts its message in `error`, which stays untouched when the
// field passes.
bool Heightfield::valid(std::string& error) const {
    // A field with millions of samples per side is a broken file, not a level.
    constexpr int kMaxSide = 4097;
    // Two samples make one cell; with a single one, columns - 1 or rows - 1 would be a zero
    // divisor in the functions below.
    if (columns < 2 || rows < 2 || columns > kMaxSide || rows > kMaxSide) {
        error = "heightfield needs 2 to 4097 samples per side";
        return false;
    }
    // The negated comparison refuses NaN along with zero and negative sizes; infinity would pass
    // it, hence isfinite.
    if (!(sizeX > 0.0f) || !(sizeZ > 0.0f) || !std::isfinite(sizeX) || !std::isfinite(sizeZ)) {
        error = "heightfield size must be positive";
        return false;
    }
    const auto samples = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (heights.size() != samples) {
        error = "heightfield has " + std::to_string(heights.size()) + " heights, expected " +
                std::to_string(samples);
        return false;
    }
    // Empty means the field has none. Otherwise sampleVertex reads this array with the same
    // row-by-row number as the heights, so a shorter one would be read past its end.
    if (!colours.empty() && colours.size() != samples) {
        error = "heightfield has " + std::to_string(colours.size()) + " colours, expected " +
                std::to_string(samples);
        return false;
    }
    if (!layerWeights.empty() && layerWeights.size() != samples) {
        error = "heightfield has " + std::to_string(layerWeights.size()) +
                " layer weights, expected " + std::to_string(samples);
        return false;
    }
    // One NaN or infinite height would also spoil the normals of the samples beside it, which are
    // built from height differences.
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        error = "heightfield heights must be finite";
        return false;
    }
    return true;
}

// Blends along X on the two rows around the point, then between those rows along Z.
float Heightfield::heightAt(float x, float z) const {
    const float cellX = sizeX / static_cast<float>(columns - 1);
    const float cellZ = sizeZ / static_cast<float>(rows - 1);
    const float gx = std::clamp(x / cellX, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp(z / cellZ, 0.0f, static_cast<float>(rows - 1));
    // Stopping at the last cell keeps c0 + 1 inside the grid. With 5 columns over a size of 8, x =
    // 8 gives gx = 4, c0 = 3 and fx = 1, which is exactly the last sample.
    const int c0 = std::min(static_cast<int>(gx), columns - 2);
    const int r0 = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - static_cast<float>(c0);
    const float fz = gz - static_cast<float>(r0);
    const float near = at(c0, r0) + (at(c0 + 1, r0) - at(c0, r0)) * fx;
    const float far = at(c0, r0 + 1) + (at(c0 + 1, r0 + 1) - at(c0, r0 + 1)) * fx;
    return near + (far - near) * fz;
}

namespace {

// Depends only on the field and the sample, not on a tile or step, so tiles that share a border
// sample get identical vertices there.
Vertex sampleVertex(const Heightfield& field, int c, int r) {
    const float cellX = field.sizeX / static_cast<float>(field.columns - 1);
    const float cellZ = field.sizeZ / static_cast<float>(field.rows - 1);
    // Clamped at the field's borders: the slope spans two cells inside and one at an edge, and
    // dividing by right - left fits both.
    const int left = std::max(c - 1, 0);
    const int right = std::min(c + 1, field.columns - 1);
    const int back = std::max(r - 1, 0);
    const int front = std::min(r + 1, field.rows - 1);
    const float dx =
        (field.at(right, r) - field.at(left, r)) / (static_cast<float>(right - left) * cellX);
    const float dz =
        (field.at(c, front) - field.at(c, back)) / (static_cast<float>(front - back) * cellZ);
    Vertex v;
    v.position = {static_cast<float>(c) * cellX, field.at(c, r), static_cast<float>(r) * cellZ};
    // The fixed y of 1 keeps the vector from having zero length, whatever the slopes.
    v.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
    v.uv = {static_cast<float>(c) / static_cast<float>(field.columns - 1) * field.uvTiling,
            static_cast<float>(r) / static_cast<float>(field.rows - 1) * field.uvTiling};
    const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(field.columns) +
                           static_cast<std::size_t>(c);
    // Layer weights win over colours when a field has both, as a vertex has one colour slot for
    // them.
    if (!field.layerWeights.empty()) {
        v.colour = field.layerWeights[at];
    } else if (!field.colours.empty()) {
        v.colour = field.colours[at];
    }
    return v;
}

} // namespace

// Neighbouring ranges share their border sample, and the last in a row or column may be smaller:
// 10 columns at 4 cells per tile give 0 to 4, 4 to 8 and 8 to 9. A cellsPerTile below 1 counts as
// 1.
std::vector<HeightfieldTileRange> heightfieldTileRanges(const Heightfield& field,
                                                        int cellsPerTile) {
    const int step = std::max(cellsPerTile, 1);
    std::vector<HeightfieldTileRange> ranges;
    for (int r0 = 0; r0 < field.rows - 1; r0 += step) {
        for (int c0 = 0; c0 < field.columns - 1; c0 += step) {
            ranges.push_back({c0, r0, std::min(c0 + step, field.columns - 1),
                              std::min(r0 + step, field.rows - 1)});
        }
    }
    return ranges;
}

MeshData makeHeightfieldTile(const Heightfield& field, const HeightfieldTileRange& tile, int step,
                             float skirtDepth) {
    MeshData mesh;
    // Vertices along each side: 32 cells at step 4 give 9. The loops below must push exactly width
    // × depth vertices, since at() numbers them on that basis.
    const int width = (tile.c1 - tile.c0) / step + 1;
    const int depth = (tile.r1 - tile.r0) / step + 1;
    for (int r = tile.r0; r <= tile.r1; r += step) {
        for (int c = tile.c0; c <= tile.c1; c += step) {
            mesh.vertices.push_back(sampleVertex(field, c, r));
        }
    }
    const auto at = [width](int i, int j) { return static_cast<std::uint32_t>(j * width + i); };
    // Sample (c, r) sits at x = c, z = r: turning from +Z towards +X faces up.
    std::vector<std::uint32_t> surface;
    for (int j = 0; j + 1 < depth; ++j) {
        for (int i = 0; i + 1 < width; ++i) {
            surface.insert(surface.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                           at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    // Without a skirt `variants` stays empty, so the tile is drawn whole.
    if (skirtDepth <= 0.0f) {
        mesh.indices = std::move(surface);
        return mesh;
    }
    // Each side's border, in the order that makes its skirt face out of the tile.
    std::array<std::vector<std::uint32_t>, kTileSides> sides;
    for (int i = 0; i < width; ++i) {
        sides[static_cast<std::size_t>(TileSide::FirstRow)].push_back(at(i, 0));
        sides[static_cast<std::size_t>(TileSide::LastRow)].push_back(at(width - 1 - i, depth - 1));
    }
    for (int j = 0; j < depth; ++j) {
        sides[static_cast<std::size_t>(TileSide::LastColumn)].push_back(at(width - 1, j));
        sides[static_cast<std::size_t>(TileSide::FirstColumn)].push_back(at(0, depth - 1 - j));
    }
    std::array<std::vector<std::uint32_t>, kTileSides> skirts;
    // Copies each border vertex skirtDepth lower, keeping its normal and colour so the skirt is
    // shaded like the edge it hangs from. The copy below sides[side][k] is vertex first + k; the
    // upper edge reuses the surface's own vertices.
    for (std::size_t side = 0; side < sides.size(); ++side) {
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const std::uint32_t top : sides[side]) {
            Vertex v = mesh.vertices[top];
            v.position.y -= skirtDepth;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t k = 0; k + 1 < sides[side].size(); ++k) {
            const std::uint32_t a = sides[side][k];
            const std::uint32_t b = sides[side][k + 1];
            skirts[side].insert(skirts[side].end(), {a, b, first + k, b, first + k + 1, first + k});
        }
    }
    // Laid out as the skirts of the last three sides, the surface, then all four skirts: any
    // set of sides then lies within one run that holds the surface, at most one side more.
    std::vector<std::pair<std::uint32_t, std::size_t>> layout; // side bit (0: surface), start
    const auto append = [&](const std::vector<std::uint32_t>& part, std::uint32_t bit) {
        layout.emplace_back(bit, mesh.indices.size());
        mesh.indices.insert(mesh.indices.end(), part.begin(), part.end());
    };
    for (std::size_t side = 1; side < kTileSides; ++side) {
        append(skirts[side], 1u << side);
    }
    append(surface, 0);
    for (std::size_t side = 0; side < kTileSides; ++side) {
        append(skirts[side], 1u << side);
    }
    // Gives the last skirt an end offset, so that a run can include it; its zero bit adds no side.
    layout.emplace_back(0, mesh.indices.size());     // the end
    constexpr std::size_t kSurface = kTileSides - 1; // its place in the layout
    // Finds the shortest run that covers each set of sides; the set's bits are its index in
    // `variants`. For sides 1 and 3 (wanted = 10) the run from the first skirt through the surface
    // holds sides 1, 2 and 3, one more than asked. For wanted = 0 it is the surface alone.
    for (std::uint32_t wanted = 0; wanted < (1u << kTileSides); ++wanted) {
        IndexRange best{0, static_cast<std::uint32_t>(mesh.indices.size())};
        for (std::size_t from = 0; from <= kSurface; ++from) {
            std::uint32_t covered = 0;
            for (std::size_t k = from; k < kSurface; ++k) {
                covered |= layout[k].first;
            }
            for (std::size_t to = kSurface + 1; to < layout.size(); ++to) {
                const auto start = static_cast<std::uint32_t>(layout[from].second);
                const auto count = static_cast<std::uint32_t>(layout[to].second) - start;
                // `to` is the first part left out of the run, so its side joins `covered` only
                // after this test. On equal lengths the earlier run stays.
                if ((covered & wanted) == wanted && count < best.count) {
                    best = {start, count};
                }
                covered |= layout[to].first;
            }
        }
        mesh.variants.push_back(best);
    }
    return mesh;
}

// Compares every sample with the bilinear blend of the coarse cell around it and returns the
// largest height difference; step 1 gives 0.
float heightfieldTileError(const Heightfield& field, const HeightfieldTileRange& tile, int step) {
    float error = 0.0f;
    const float s = static_cast<float>(step);
    for (int r = tile.r0; r <= tile.r1; ++r) {
        for (int c = tile.c0; c <= tile.c1; ++c) {
            // The coarse cell's first corner, counted from the tile's own corner: with c0 = 32 and
            // step 4, c = 38 gives ca = 36, cb = 40 and fx = 0.5. At c1 itself cb is clamped to
            // c1, so nothing beyond the tile is read.
            const int ca = tile.c0 + (c - tile.c0) / step * step;
            const int ra = tile.r0 + (r - tile.r0) / step * step;
            const int cb = std::min(ca + step, tile.c1);
            const int rb = std::min(ra + step, tile.r1);
            const float fx = static_cast<float>(c - ca) / s;
            const float fz = static_cast<float>(r - ra) / s;
            const float near = field.at(ca, ra) + (field.at(cb, ra) - field.at(ca, ra)) * fx;
            const float far = field.at(ca, rb) + (field.at(cb, rb) - field.at(ca, rb)) * fx;
            error = std::max(error, std::abs(field.at(c, r) - (near + (far - near) * fz)));
        }
    }
    return error;
}

// Entry i belongs to step 2 << i. A 12 × 32 tile with coarsestStep 16 gets two entries, for steps
// 2 and 4, as 8 does not divide 12.
std::vector<float> heightfieldTileErrors(const Heightfield& field, const HeightfieldTileRange& tile,
                                         int coarsestStep) {
    std::vector<float> errors;
    for (int step = 2; step <= coarsestStep; step *= 2) {
        // Once a step fails to divide a side, its doubles fail too, so the search can end here.
        if ((tile.c1 - tile.c0) % step != 0 || (tile.r1 - tile.r0) % step != 0) {
            break;
        }
        errors.push_back(heightfieldTileError(field, tile, step));
    }
    return errors;
}

// Adds a twentieth of the cell's shorter side: an error of 0.3 with cells of 2 by 4 gives 0.4.
float heightfieldSkirtDepth(const Heightfield& field, float largestError) {
    // A little more, so a crack's edge is never exactly the skirt's bottom.
    const float cell = std::min(field.sizeX / static_cast<float>(field.columns - 1),
                                field.sizeZ / static_cast<float>(field.rows - 1));
    return largestError + 0.05f * cell;
}

std::vector<MeshData> makeHeightfieldTiles(const Heightfield& field, int cellsPerTile) {
    std::vector<MeshData> tiles;
    for (const HeightfieldTileRange& range : heightfieldTileRanges(field, cellsPerTile)) {
        tiles.push_back(makeHeightfieldTile(field, range, 1, 0.0f));
    }
    return tiles;
}

} // namespace tw::render
