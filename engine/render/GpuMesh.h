#pragma once

#include "engine/render/MeshData.h"

#include <GL/glcorearb.h>

namespace tw::render {

// Vertex attribute slots shared by every shader of the renderer.
enum AttributeSlot : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribColour = 3,
    kAttribModel0 = 4, // four columns of the per-instance model matrix: 4..7
    kAttribInstanceColour = 8,
};

// A mesh on the GPU: vertex and index buffers behind one vertex array. Static meshes upload
// once; dynamic ones (skid strips) are refilled with `upload` as they change.
class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data, bool dynamic = false);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void upload(const MeshData& data);

    GLuint vertexArray() const { return vao_; }
    GLsizei indexCount() const { return indexCount_; }
    const Bounds& bounds() const { return bounds_; }
    float boundingRadius() const { return radius_; }

private:
    void release();

    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    bool dynamic_ = false;
    Bounds bounds_;
    float radius_ = 0.0f;
};

} // namespace tw::render
