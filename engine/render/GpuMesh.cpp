/*
 * Turns MeshData into OpenGL vertex and index buffers and records the ranges, counts and bounds
 * that go with them. A mesh built on its own passes through upload, which may repeat its geometry,
 * then fill, which packs and sends it, and describe, which notes what lies where. sharedBuffers
 * instead pools many meshes into one pair of buffers, fills it once and describes each mesh by its
 * offset. Buffers holds the GL names by shared pointer, so pooled meshes keep them alive together.
 * All of this needs a current GL context.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tw::render {

namespace {

// Copies stop where they would pass this many vertices: a crate gets the full 256, a
// detailed vehicle part one or two, and no mesh takes more than about 300 KB.
constexpr int kMaxRepeatedVertices = 8192;

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A vertex as the GPU keeps it: the normal in ten bits a component, 28 bytes against the 36 of
// Vertex. Terrain alone has half a million of them.
struct PackedVertex {
    glm::vec3 position;
    std::uint32_t normal; // x, y, z signed and normalised, 10 bits each from the lowest
    glm::vec2 uv;
    std::array<std::uint8_t, 4> colour;
};
static_assert(sizeof(PackedVertex) == 28, "no padding between a packed vertex's fields");

// Clamping first keeps each component within -511 to 511, so it fits ten signed bits. The mask
// cuts off the sign extension that would otherwise spill into the higher fields: -1 becomes -511,
// stored as 0x201. The top two bits stay zero.
std::uint32_t packNormal(const glm::vec3& n) {
    std::uint32_t packed = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto value =
            static_cast<std::int32_t>(std::lround(std::clamp(n[axis], -1.0f, 1.0f) * 511.0f));
        packed |= (static_cast<std::uint32_t>(value) & 0x3ffu) << (10 * axis);
    }
    return packed;
}

} // namespace

GpuMesh::GpuMesh(const MeshData& data, Use use) : buffers_(std::make_shared<Buffers>()), use_(use) {
    upload(data);
}

GpuMesh::Buffers::Buffers() {
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vertex);
    gl.GenBuffers(1, &index);
    gl.BindVertexArray(vao);
    // Each attribute pointer captures the array buffer bound at the time of the call, so this must
    // come before them.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertex);
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(PackedVertex, position)));
    gl.EnableVertexAttribArray(kAttribNormal);
    // The packed format requires four components, though only three carry the normal; GL_TRUE
    // scales them back to -1 to 1.
    gl.VertexAttribPointer(kAttribNormal, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                           offsetOf(offsetof(PackedVertex, normal)));
    gl.EnableVertexAttribArray(kAttribUv);
    gl.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(PackedVertex, uv)));
    gl.EnableVertexAttribArray(kAttribColour);
    gl.VertexAttribPointer(kAttribColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(PackedVertex, colour)));
    // The element buffer binding belongs to the vertex array, so bind it while ours is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index);
    gl.BindVertexArray(0);
}

GpuMesh::Buffers::~Buffers() {
    gl.DeleteVertexArrays(1, &vao);
    gl.DeleteBuffers(1, &vertex);
    gl.DeleteBuffers(1, &index);
}

// Pools groups of detail levels, the result matching `groups` index for index. Levels reuse the
// corners of their group's first level where the bytes are identical, so a coarser level often
// costs little more than its indices. The result is empty when the pool would pass
// kMaxSharedCorners, decided before any GL object is made.
std::vector<std::vector<std::unique_ptr<GpuMesh>>>
GpuMesh::sharedBuffers(const std::vector<std::vector<MeshData>>& groups) {
    // Corners are hashed and compared as raw bytes, and padding would hold arbitrary values that
    // make equal corners differ.
    static_assert(sizeof(Vertex) == 36, "no padding between a vertex's fields");
    const auto bytesOf = [](const Vertex& v) {
        return std::string_view(reinterpret_cast<const char*>(&v), sizeof(Vertex));
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::vector<std::uint32_t>> firsts;
    for (const std::vector<MeshData>& group : groups) {
        // Added even for an empty group, so firsts[g] still belongs to groups[g].
        firsts.emplace_back();
        if (group.empty()) {
            continue;
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), group.front().vertices.begin(),
                        group.front().vertices.end());
        // The keys view the caller's vertices, not the pooled vector, whose growth would leave
        // them dangling. Of duplicate corners, the first keeps its entry.
        std::unordered_map<std::string_view, std::uint32_t> corners;
        for (std::uint32_t i = 0; i < group.front().vertices.size(); ++i) {
            corners.emplace(bytesOf(group.front().vertices[i]), base + i);
        }
        std::vector<std::uint32_t> remap;
        for (const MeshData& mesh : group) {
            firsts.back().push_back(static_cast<std::uint32_t>(indices.size()));
            remap.clear();
            for (const Vertex& v : mesh.vertices) {
                const auto found = corners.find(bytesOf(v));
                if (found != corners.end()) {
                    remap.push_back(found->second);
                } else {
                    // Corners missing from the first level are appended without being entered in
                    // the map, so a later level with the same corner adds its own.
                    remap.push_back(static_cast<std::uint32_t>(vertices.size()));
                    vertices.push_back(v);
                }
            }
            for (const std::uint32_t index : mesh.indices) {
                // Every index must be below its mesh's vertex count; nothing checks it here.
                indices.push_back(remap[index]);
            }
        }
    }
    std::vector<std::vector<std::unique_ptr<GpuMesh>>> meshes;
    if (vertices.size() > kMaxSharedCorners) {
        return meshes;
    }
    auto buffers = std::make_shared<Buffers>();
    GpuMesh loader;
    loader.buffers_ = buffers;
    loader.fill(vertices, indices);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto& group = meshes.emplace_back();
        for (std::size_t k = 0; k < groups[g].size(); ++k) {
            auto mesh = std::make_unique<GpuMesh>();
            mesh->buffers_ = buffers;
            // fill chose the index width for the whole pool, so each mesh must draw with the
            // loader's type.
            mesh->indexType_ = loader.indexType_;
            mesh->describe(groups[g][k], firsts[g][k]);
            group.push_back(std::move(mesh));
        }
    }
    return meshes;
}

void GpuMesh::upload(const MeshData& data) {
    const auto vertexCount = static_cast<int>(data.vertices.size());
    // As many copies as fit the vertex limit: 3,000 vertices give 8192 / 3000 = 2, while 5,000
    // give 0, raised to 1. The inner max avoids dividing by zero for an empty mesh.
    copies_ = use_ == Use::Repeated ? std::clamp(kMaxRepeatedVertices / std::max(vertexCount, 1), 1,
                                                 kMaxCopiesPerDraw)
                                    : 1;
    if (copies_ == 1) {
        fill(data.vertices, data.indices);
    } else {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        vertices.reserve(data.vertices.size() * static_cast<std::size_t>(copies_));
        indices.reserve(data.indices.size() * static_cast<std::size_t>(copies_));
        for (int copy = 0; copy < copies_; ++copy) {
            // Each copy's indices are shifted past the copies before it: with 24 vertices, copy 2
            // starts at 48, so a vertex index divided by 24 gives its copy.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
            for (const std::uint32_t index : data.indices) {
                indices.push_back(base + index);
            }
        }
        fill(vertices, indices);
    }
    describe(data, 0);
}

void GpuMesh::fill(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    const GLenum usage = use_ == Use::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    std::vector<PackedVertex> packed;
    packed.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        packed.push_back({v.position, packNormal(v.normal), v.uv, v.colour});
    }
    // Binding the vertex array also brings back its element buffer, so the index uploads below
    // land in ours. The array buffer is not part of that state and is bound separately.
    gl.BindVertexArray(buffers_->vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers_->vertex);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                  packed.data(), usage);
    // Half the index memory, in the driver's copy too, for any mesh of up to 65,536 corners.
    if (vertices.size() <= 65536) {
        std::vector<std::uint16_t> shortIndices(indices.begin(), indices.end());
        indexType_ = GL_UNSIGNED_SHORT;
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(shortIndices.size() * sizeof(std::uint16_t)),
                      shortIndices.data(), usage);
    } else {
        indexType_ = GL_UNSIGNED_INT;
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                      indices.data(), usage);
    }
    gl.BindVertexArray(0);
}

// The counts, draw ranges and bounds of `data`, whose indices start at `firstIndex` of the
// index buffer.
void GpuMesh::describe(const MeshData& data, std::uint32_t firstIndex) {
    // Counts a single copy, even when the buffer holds several.
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    // Copies follow one another whole, so a mesh with copies is drawn whole.
    variants_.clear();
    if (copies_ == 1) {
        for (const IndexRange& v : data.variants) {
            // Subtracting, rather than adding first and count, keeps a huge count from wrapping
            // round and passing.
            if (v.first <= data.indices.size() && v.count <= data.indices.size() - v.first) {
                variants_.push_back({firstIndex + v.first, v.count});
            }
        }
    }
    // One bad range discards them all, so variant numbers never shift. With 300 indices, {120,
    // 200} fails because only 180 remain, and the mesh gets the single range {firstIndex, 300}.
    if (variants_.size() != data.variants.size() || variants_.empty()) {
        variants_.assign(1, {firstIndex, static_cast<std::uint32_t>(indexCount_)});
    }
    verticesPerCopy_ = std::max(static_cast<int>(data.vertices.size()), 1);
    flatShaded_ = data.flatShaded;
    bounds_ = data.bounds();
    radius_ = bounds_.radius();
}

} // namespace tw::render
