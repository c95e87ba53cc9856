#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace tw::render {

// One vertex of a mesh on the CPU side: 36 bytes, colour as normalised bytes (the GPU copy packs
// the normal; see GpuMesh).
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
};

// Axis-aligned bounds in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 centre() const { return (min + max) * 0.5f; }
    float radius() const;
};

// A run of a mesh's indices.
struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Triangle-list geometry on the CPU side, counter-clockwise front faces.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Each triangle takes the colour lit at its last corner instead of blending its corners',
    // so faces can share corners whatever their normals (see makeFlatBox).
    bool flatShaded = false;
    // Other ways to draw the mesh, each one run of its indices; empty when it is drawn whole.
    // A terrain tile has one for each set of sides that need a skirt (see makeHeightfieldTile).
    std::vector<IndexRange> variants;

    Bounds bounds() const;
    // Smooth normals from the triangles, weighted by triangle area.
    void computeNormals();
};

// The mesh as drawn without a texture: texture coordinates dropped, the corners that then
// match merged (seams, poles) and the triangles left without area removed. The result is drawn
// whole.
MeshData withoutTextureCoordinates(const MeshData& mesh);

} // namespace tw::render
