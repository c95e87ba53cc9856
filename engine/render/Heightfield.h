#pragma once

#include "engine/render/MeshData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::render {

// A regular grid of heights over X and Z, its corner at the origin.
struct Heightfield {
    int columns = 0; // samples along X, at least 2
    int rows = 0;    // samples along Z, at least 2
    float sizeX = 1.0f;
    float sizeZ = 1.0f;
    std::vector<float> heights; // rows × columns in world units, row by row (Z), then X
    // Empty, or one colour per sample, blended across the cells.
    std::vector<std::array<std::uint8_t, 4>> colours;
    float uvTiling = 1.0f; // texture repeats across the whole field

    bool valid(std::string& error) const;
    float at(int column, int row) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
    // Bilinear height at a point in the field's own XZ, clamped to the edges.
    float heightAt(float x, float z) const;
};

// The render meshes of a field, in square tiles of at most `cellsPerTile` cells a side so the
// parts out of view are culled: one vertex per sample (tiles repeat their shared edges),
// normals from the neighbouring samples. The field must be valid.
std::vector<MeshData> makeHeightfieldTiles(const Heightfield& field, int cellsPerTile = 32);

} // namespace tw::render
