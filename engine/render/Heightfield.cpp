#include "engine/render/Heightfield.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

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

std::vector<MeshData> makeHeightfieldTiles(const Heightfield& field, int cellsPerTile) {
    const int step = std::max(cellsPerTile, 1);
    std::vector<MeshData> tiles;
    for (int r0 = 0; r0 < field.rows - 1; r0 += step) {
        for (int c0 = 0; c0 < field.columns - 1; c0 += step) {
            const int r1 = std::min(r0 + step, field.rows - 1);
            const int c1 = std::min(c0 + step, field.columns - 1);
            MeshData& tile = tiles.emplace_back();
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    tile.vertices.push_back(sampleVertex(field, c, r));
                }
            }
            const auto stride = static_cast<std::uint32_t>(c1 - c0 + 1);
            for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(r1 - r0); ++r) {
                for (std::uint32_t c = 0; c + 1 < stride; ++c) {
                    const std::uint32_t a = r * stride + c;
                    const std::uint32_t b = a + stride;
                    tile.indices.insert(tile.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            }
        }
    }
    return tiles;
}

} // namespace tw::render
