#pragma once

#include "engine/render/MeshData.h"

#include <GL/glcorearb.h>
#include <cstddef>
#include <memory>
#include <vector>

namespace tw::render {

// Vertex attribute slots shared by every shader of the renderer.
enum AttributeSlot : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribColour = 3,
};

// The most copies one draw places: the instance block holds that many transforms.
inline constexpr int kMaxCopiesPerDraw = 256;

// A mesh on the GPU: vertex and index buffers behind one vertex array. Static meshes upload
// once; dynamic ones (skid strips) are refilled with `upload` as they change.
//
// A mesh drawn many times (`Use::Repeated`: props, barrels, soldiers) holds several copies of
// itself one after another, so one draw places up to `copies()` instances with their
// transforms read from the instance block. The software renderer runs its whole vertex
// pipeline once per hardware instance, which costs more than the few triangles of a crate;
// copies drawn as one list are one pass.
class GpuMesh {
public:
    enum class Use { Static, Dynamic, Repeated };

    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data, Use use = Use::Static);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Several details of one static mesh on one vertex buffer and one index buffer: the first
    // detail's corners, which must hold every corner of the others (terrain tiles at coarser
    // steps are subsets of the full one), then each detail's indices after the last. The first
    // mesh returned owns the buffers and must outlive the others, which only draw from them.
    // A corner of a later detail that the first lacks is added to the shared buffer.
    static std::vector<std::unique_ptr<GpuMesh>>
    sharedDetails(const std::vector<MeshData>& details);

    void upload(const MeshData& data);

    GLuint vertexArray() const { return vao_; }
    // Indices are 16-bit where the corners allow it (they nearly always do), else 32-bit.
    GLenum indexType() const { return indexType_; }
    std::size_t indexBytes() const { return indexType_ == GL_UNSIGNED_SHORT ? 2 : 4; }
    // Indices of one copy; the first n copies are the first n × indexCount() indices.
    GLsizei indexCount() const { return indexCount_; }
    // The ways to draw one copy (see MeshData::variants); the first of a mesh without them
    // is the whole copy.
    const std::vector<IndexRange>& variants() const { return variants_; }
    int copies() const { return copies_; }
    // Vertices of one copy: the shader finds a vertex's copy by dividing its number by this.
    GLint verticesPerCopy() const { return verticesPerCopy_; }
    bool flatShaded() const { return flatShaded_; }
    const Bounds& bounds() const { return bounds_; }
    float boundingRadius() const { return radius_; }

private:
    void create();
    void fill(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void describe(const MeshData& data, std::uint32_t firstIndex);
    void release();

    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    GLenum indexType_ = GL_UNSIGNED_SHORT;
    bool ownsBuffers_ = true;
    std::vector<IndexRange> variants_;
    int copies_ = 1;
    GLint verticesPerCopy_ = 1;
    bool flatShaded_ = false;
    Use use_ = Use::Static;
    Bounds bounds_;
    float radius_ = 0.0f;
};

} // namespace tw::render
