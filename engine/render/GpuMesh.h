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
    GpuMesh(GpuMesh&& other) noexcept = default;
    GpuMesh& operator=(GpuMesh&& other) noexcept = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Static meshes on one vertex buffer and one index buffer, which they keep alive between
    // them: a group's first mesh's corners, which must hold every corner of the group's others
    // (a terrain tile's coarser steps are subsets of its full one), then every mesh's indices.
    // A corner of a later mesh that its group's first lacks is added. Few buffers and vertex
    // arrays for many tiles: the driver keeps far less for them. Fails (returns nothing) past
    // 65,536 corners in all, which 16-bit indices cannot reach.
    static std::vector<std::vector<std::unique_ptr<GpuMesh>>>
    sharedBuffers(const std::vector<std::vector<MeshData>>& groups);
    static constexpr std::size_t kMaxSharedCorners = 65536;

    void upload(const MeshData& data);

    GLuint vertexArray() const { return buffers_ ? buffers_->vao : 0; }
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
    // The GL objects, shared by the meshes drawn from them and deleted with the last of those.
    struct Buffers {
        Buffers();
        ~Buffers();
        Buffers(const Buffers&) = delete;
        Buffers& operator=(const Buffers&) = delete;
        GLuint vao = 0;
        GLuint vertex = 0;
        GLuint index = 0;
    };
    void fill(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void describe(const MeshData& data, std::uint32_t firstIndex);

    std::shared_ptr<Buffers> buffers_;
    GLsizei indexCount_ = 0;
    GLenum indexType_ = GL_UNSIGNED_SHORT;
    std::vector<IndexRange> variants_;
    int copies_ = 1;
    GLint verticesPerCopy_ = 1;
    bool flatShaded_ = false;
    Use use_ = Use::Static;
    Bounds bounds_;
    float radius_ = 0.0f;
};

} // namespace tw::render
