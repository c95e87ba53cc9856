#include "engine/render/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <utility>

namespace tw::render {

bool Heightfield::valid(std::string& error) const {
    // A field with millions of samples per side is a broken file, not a level.
    constexpr int kMaxSide = 4097;
    if (columns < 2 || rows < 2 || columns > kMaxSide || rows > kMaxSide) {
        error = "heightfield needs 2 to 4097 samples per side";
        return false;
    }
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
    if (!colours.empty() && colours.size() != samples) {
        error = "heightfield has " + std::to_string(colours.size()) + " colours, expected " +
                std::to_string(samples);
        return false;
    }
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        error = "heightfield heights must be finite";
        return false;
    }
    return true;
}

float Heightfield::heightAt(float x, float z) const {
    const float cellX = sizeX / static_cast<float>(columns - 1);
    const float cellZ = sizeZ / static_cast<float>(rows - 1);
    const float gx = std::clamp(x / cellX, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp(z / cellZ, 0.0f, static_cast<float>(rows - 1));
    const int c0 = std::min(static_cast<int>(gx), columns - 2);
    const int r0 = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - static_cast<float>(c0);
    const float fz = gz - static_cast<float>(r0);
    const float near = at(c0, r0) + (at(c0 + 1, r0) - at(c0, r0)) * fx;
    const float far = at(c0, r0 + 1) + (at(c0 + 1, r0 + 1) - at(c0, r0 + 1)) * fx;
    return near + (far - near) * fz;
}

namespace {

Vertex sampleVertex(const Heightfield& field, int c, int r) {
    const float cellX = field.sizeX / static_cast<float>(field.columns - 1);
    const float cellZ = field.sizeZ / static_cast<float>(field.rows - 1);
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
    v.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
    v.uv = {static_cast<float>(c) / static_cast<float>(field.columns - 1) * field.uvTiling,
            static_cast<float>(r) / static_cast<float>(field.rows - 1) * field.uvTiling};
    if (!field.colours.empty()) {
        v.colour =
            field.colours[static_cast<std::size_t>(r) * static_cast<std::size_t>(field.columns) +
                          static_cast<std::size_t>(c)];
    }
    return v;
}

} // namespace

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

MeshData makeHeightfieldTile(const Heightfield& field, const HeightfieldTileRange& tile, int step) {
    MeshData mesh;
    const int width = tile.c1 - tile.c0 + 1;
    std::vector<std::int32_t> vertexOf(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(tile.r1 - tile.r0 + 1), -1);
    const auto vertex = [&](int c, int r) {
        std::int32_t& index =
            vertexOf[static_cast<std::size_t>(r - tile.r0) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(c - tile.c0)];
        if (index < 0) {
            index = static_cast<std::int32_t>(mesh.vertices.size());
            mesh.vertices.push_back(sampleVertex(field, c, r));
        }
        return static_cast<std::uint32_t>(index);
    };
    if (step == 1) {
        // Row by row, so vertex numbers follow the samples'.
        for (int r = tile.r0; r <= tile.r1; ++r) {
            for (int c = tile.c0; c <= tile.c1; ++c) {
                vertex(c, r);
            }
        }
    }
    // Sample (c, r) sits at x = c, z = r: a triangle faces up when it turns from +Z towards +X.
    const auto triangle = [&](int ca, int ra, int cb, int rb, int cc, int rc) {
        if ((rb - ra) * (cc - ca) - (cb - ca) * (rc - ra) < 0) {
            std::swap(cb, cc);
            std::swap(rb, rc);
        }
        mesh.indices.insert(mesh.indices.end(), {vertex(ca, ra), vertex(cb, rb), vertex(cc, rc)});
    };
    for (int r = tile.r0; r < tile.r1; r += step) {
        for (int c = tile.c0; c < tile.c1; c += step) {
            const int c2 = c + step;
            const int r2 = r + step;
            const bool onEdge = c == tile.c0 || r == tile.r0 || c2 == tile.c1 || r2 == tile.r1;
            if (step == 1 || !onEdge) {
                triangle(c, r, c, r2, c2, r);
                triangle(c2, r, c, r2, c2, r2);
                continue;
            }
            // A fan from the cell's middle sample takes every sample of the sides on the tile's
            // edge and only the corners of the sides it shares with other cells of this tile.
            const int cm = c + step / 2;
            const int rm = r + step / 2;
            const int corners[5][2] = {{c, r}, {c2, r}, {c2, r2}, {c, r2}, {c, r}};
            for (int side = 0; side < 4; ++side) {
                const int* a = corners[side];
                const int* b = corners[side + 1];
                const bool outer = (a[0] == b[0] && (a[0] == tile.c0 || a[0] == tile.c1)) ||
                                   (a[1] == b[1] && (a[1] == tile.r0 || a[1] == tile.r1));
                const int parts = outer ? step : 1;
                const int dc = (b[0] - a[0]) / parts;
                const int dr = (b[1] - a[1]) / parts;
                for (int k = 0; k < parts; ++k) {
                    triangle(cm, rm, a[0] + dc * k, a[1] + dr * k, a[0] + dc * (k + 1),
                             a[1] + dr * (k + 1));
                }
            }
        }
    }
    return mesh;
}

float heightfieldTileError(const Heightfield& field, const HeightfieldTileRange& tile, int step) {
    float error = 0.0f;
    const float s = static_cast<float>(step);
    for (int r = tile.r0; r <= tile.r1; ++r) {
        for (int c = tile.c0; c <= tile.c1; ++c) {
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

std::vector<MeshData> makeHeightfieldTiles(const Heightfield& field, int cellsPerTile) {
    std::vector<MeshData> tiles;
    for (const HeightfieldTileRange& range : heightfieldTileRanges(field, cellsPerTile)) {
        tiles.push_back(makeHeightfieldTile(field, range, 1));
    }
    return tiles;
}

} // namespace tw::render
