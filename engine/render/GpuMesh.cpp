#include "engine/render/GpuMesh.h"

#include "engine/render/GlApi.h"

#include <cstddef>
#include <utility>

namespace tw::render {

namespace {

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

GpuMesh::GpuMesh(const MeshData& data, bool dynamic) : dynamic_(dynamic) {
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
    gl.BindVertexArray(0);
    upload(data);
}

GpuMesh::~GpuMesh() {
    release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)), dynamic_(other.dynamic_),
      bounds_(other.bounds_), radius_(other.radius_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        release();
        vao_ = std::exchange(other.vao_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        dynamic_ = other.dynamic_;
        bounds_ = other.bounds_;
        radius_ = other.radius_;
    }
    return *this;
}

void GpuMesh::upload(const MeshData& data) {
    const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                  data.vertices.data(), usage);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                  data.indices.data(), usage);
    gl.BindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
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
