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
    // Empty, or per sample how much of ground layers 1 to 4 it shows (layer 0 shows the rest);
    // a field with them is drawn from its layers and they stand in its corners' colours.
    std::vector<std::array<std::uint8_t, 4>> layerWeights;
    float uvTiling = 1.0f; // texture repeats across the whole field

    bool valid(std::string& error) const;
    float at(int column, int row) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    }
    // Bilinear height at a point in the field's own XZ, clamped to the edges.
    float heightAt(float x, float z) const;
};

// Cells [c0, c1) × [r0, r1) of a field, in sample numbers.
struct HeightfieldTileRange {
    int c0, r0, c1, r1;
};

// The field split into square tiles of at most `cellsPerTile` cells a side, so the parts out of
// view are culled and the far ones drawn coarser.
std::vector<HeightfieldTileRange> heightfieldTileRanges(const Heightfield& field, int cellsPerTile);

// The sides of a tile; bit k of a set of sides stands for side k.
enum class TileSide { FirstRow, LastColumn, LastRow, FirstColumn };
inline constexpr int kTileSides = 4;

// The render mesh of one tile with a vertex at every `step`-th sample (tiles repeat their shared
// edges), normals from the neighbouring samples. Tiles of different detail do not meet exactly:
// a skirt hangs `skirtDepth` below the tile's border, facing out, and fills the crack beside a
// neighbour of any detail when it is at least as deep as the larger error of the two (0: no
// skirt). A side beside a tile of the same detail meets it exactly and needs none, so a skirted
// tile has 16 variants, one for each set of sides to skirt: each is one run of indices with the
// surface, those skirts and at most one other side's. The field must be valid and `step` divide
// both sides of the tile.
MeshData makeHeightfieldTile(const Heightfield& field, const HeightfieldTileRange& tile, int step,
                             float skirtDepth);

// About how far, in world units, the tile at `step` strays from the full-detail surface.
float heightfieldTileError(const Heightfield& field, const HeightfieldTileRange& tile, int step);

// The tile's error at steps 2, 4, 8, ... up to `coarsestStep`, as far as they divide its sides.
std::vector<float> heightfieldTileErrors(const Heightfield& field, const HeightfieldTileRange& tile,
                                         int coarsestStep);

// A skirt depth that covers the crack between tiles whose errors are at most `largestError`.
float heightfieldSkirtDepth(const Heightfield& field, float largestError);

// Every tile at full detail, without skirts.
std::vector<MeshData> makeHeightfieldTiles(const Heightfield& field, int cellsPerTile = 32);

} // namespace tw::render
