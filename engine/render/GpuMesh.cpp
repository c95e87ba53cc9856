/*
 * Puts a mesh into GPU buffers and keeps the numbers a draw needs beside them. The constructor
 * makes the three GL objects and records the vertex layout in the vertex array once, then hands
 * over to `upload`, which can run again later because it only replaces the buffers' contents. The
 * object owns its GL names: moves pass them on and leave zeros behind, and `release` takes a zero
 * vertex array to mean there is nothing to delete.
 */
#include "engine/render/GpuMesh.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tw::render {

namespace {

// Copies stop where they would pass this many vertices: a crate gets the full 256, a
// detailed vehicle part one or two, and no mesh takes more than about 300 KB.
constexpr int kMaxRepeatedVertices = 8192;

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

GpuMesh::GpuMesh(const MeshData& data, Use use) : use_(use) {
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vertexBuffer_);
    gl.GenBuffers(1, &indexBuffer_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(kAttribNormal);
    gl.VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(Vertex, normal)));
    gl.EnableVertexAttribArray(kAttribUv);
    gl.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(kAttribColour);
    gl.VertexAttribPointer(kAttribColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(Vertex, colour)));
    // The element buffer binding belongs to the vertex array, so bind it while ours is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Unbind so that a later element buffer binding elsewhere can't replace the one recorded here.
    gl.BindVertexArray(0);
    upload(data);
}

GpuMesh::~GpuMesh() {
    release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)), variants_(std::move(other.variants_)),
      copies_(other.copies_), verticesPerCopy_(other.verticesPerCopy_),
      flatShaded_(other.flatShaded_), use_(other.use_), bounds_(other.bounds_),
      radius_(other.radius_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        // Our own objects go first, since the next lines overwrite the only record of their names.
        release();
        vao_ = std::exchange(other.vao_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        variants_ = std::move(other.variants_);
        copies_ = other.copies_;
        verticesPerCopy_ = other.verticesPerCopy_;
        flatShaded_ = other.flatShaded_;
        use_ = other.use_;
        bounds_ = other.bounds_;
        radius_ = other.radius_;
    }
    return *this;
}

void GpuMesh::upload(const MeshData& data) {
    const auto vertexCount = static_cast<int>(data.vertices.size());
    // With 24 vertices, 8192 / 24 = 341 is cut to 256 copies; with 3000 it gives 2; with 10000 the
    // quotient 0 is raised to 1. The inner max keeps an empty mesh from dividing by zero.
    copies_ = use_ == Use::Repeated ? std::clamp(kMaxRepeatedVertices / std::max(vertexCount, 1), 1,
                                                 kMaxCopiesPerDraw)
                                    : 1;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(data.vertices.size() * static_cast<std::size_t>(copies_));
    indices.reserve(data.indices.size() * static_cast<std::size_t>(copies_));
    for (int copy = 0; copy < copies_; ++copy) {
        // Each copy's indices point at its own vertices: with 24 per copy, index 5 becomes 53 in
        // the third.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
        for (const std::uint32_t index : data.indices) {
            indices.push_back(base + index);
        }
    }
    const GLenum usage = use_ == Use::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    gl.BindVertexArray(vao_);
    // The vertex array brings back the index buffer but not the GL_ARRAY_BUFFER binding, which has
    // to be set again.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                  vertices.data(), usage);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                  usage);
    gl.BindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    // Copies follow one another whole, so a mesh with copies is drawn whole.
    variants_.clear();
    if (copies_ == 1) {
        for (const IndexRange& v : data.variants) {
            // Checking `first` before subtracting keeps the unsigned difference from wrapping. Of
            // 100 indices, a run from 90 may hold 10 but not 11.
            if (v.first <= data.indices.size() && v.count <= data.indices.size() - v.first) {
                variants_.push_back(v);
            }
        }
    }
    // A variant's position carries meaning (for a terrain tile, the set of sides), so one bad
    // range discards the whole list rather than shifting those after it. A mesh with copies or
    // without variants ends here too, which leaves at least one entry after an upload.
    if (variants_.size() != data.variants.size() || variants_.empty()) {
        variants_.assign(1, {0, static_cast<std::uint32_t>(indexCount_)});
    }
    // At least 1 even for an empty mesh, since the shader divides by it.
    verticesPerCopy_ = std::max(vertexCount, 1);
    flatShaded_ = data.flatShaded;
    bounds_ = data.bounds();
    radius_ = bounds_.radius();
}

void GpuMesh::release() {
    if (vao_ != 0) {
        gl.DeleteVertexArrays(1, &vao_);
        gl.DeleteBuffers(1, &vertexBuffer_);
        gl.DeleteBuffers(1, &indexBuffer_);
        vao_ = vertexBuffer_ = indexBuffer_ = 0;
    }
}

} // namespace tw::render
