/*
 * Works on triangle lists in memory: measures their extent, derives smooth normals and makes a
 * reduced mesh for drawing without a texture. Indices are used unchecked, so each must name an
 * existing vertex.
 */
#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <map>
#include <tuple>

namespace tw::render {

// Half the box's diagonal, so a sphere of this radius around `centre` holds every corner: a box of
// 2 by 3 by 6 gives 3.5.
float Bounds::radius() const {
    return glm::length(max - min) * 0.5f;
}

Bounds MeshData::bounds() const {
    if (vertices.empty()) {
        return {};
    }
    Bounds b{vertices.front().position, vertices.front().position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void MeshData::computeNormals() {
    for (Vertex& v : vertices) {
        // Cleared first because the loop below adds to what is there.
        v.normal = glm::vec3(0.0f);
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // The cross product's length is twice the area, which gives the weighting for free.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        const float len = glm::length(v.normal);
        // Vertices in no triangle, or only in ones without area, have no direction to scale and
        // get straight up.
        v.normal = len > 0.0f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

MeshData withoutTextureCoordinates(const MeshData& mesh) {
    MeshData plain;
    plain.flatShaded = mesh.flatShaded;
    // Corners match when their values do exactly: the shapes repeat a seam or pole corner.
    using Key = std::tuple<float, float, float, float, float, float, std::array<std::uint8_t, 4>>;
    std::map<Key, std::uint32_t> seen;
    std::vector<std::uint32_t> renumbered(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        const Key key{v.position.x, v.position.y, v.position.z, v.normal.x,
                      v.normal.y,   v.normal.z,   v.colour};
        // The number offered is the next free slot in `plain.vertices`, so a new corner must be
        // pushed before the next lookup; a repeat gets the first one's number.
        const auto [at, added] =
            seen.try_emplace(key, static_cast<std::uint32_t>(plain.vertices.size()));
        if (added) {
            plain.vertices.push_back({v.position, v.normal, glm::vec2(0.0f), v.colour});
        }
        renumbered[i] = at->second;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = renumbered[mesh.indices[i]];
        const std::uint32_t b = renumbered[mesh.indices[i + 1]];
        const std::uint32_t c = renumbered[mesh.indices[i + 2]];
        // A triangle that used two copies of a pole corner now names one vertex twice and is
        // dropped.
        if (a != b && b != c && a != c) {
            plain.indices.insert(plain.indices.end(), {a, b, c});
        }
    }
    return plain;
}

} // namespace tw::render
