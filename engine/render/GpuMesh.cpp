#include "engine/render/GpuMesh.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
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
    create();
    upload(data);
}

void GpuMesh::create() {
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
}

std::vector<std::unique_ptr<GpuMesh>> GpuMesh::sharedDetails(const std::vector<MeshData>& details) {
    std::vector<std::unique_ptr<GpuMesh>> meshes;
    if (details.empty()) {
        return meshes;
    }
    std::vector<Vertex> vertices = details.front().vertices;
    std::unordered_map<std::string_view, std::uint32_t> corners;
    const auto bytesOf = [](const Vertex& v) {
        return std::string_view(reinterpret_cast<const char*>(&v), sizeof(Vertex));
    };
    static_assert(sizeof(Vertex) == 36, "no padding between a vertex's fields");
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> firsts;
    for (const MeshData& detail : details) {
        firsts.push_back(static_cast<std::uint32_t>(indices.size()));
        if (&detail == &details.front()) {
            indices = detail.indices;
            continue;
        }
        if (corners.empty()) {
            for (std::uint32_t i = 0; i < details.front().vertices.size(); ++i) {
                corners.emplace(bytesOf(details.front().vertices[i]), i);
            }
        }
        std::vector<std::uint32_t> remap;
        remap.reserve(detail.vertices.size());
        for (const Vertex& v : detail.vertices) {
            const auto found = corners.find(bytesOf(v));
            if (found != corners.end()) {
                remap.push_back(found->second);
            } else {
                remap.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back(v);
            }
        }
        for (const std::uint32_t index : detail.indices) {
            indices.push_back(remap[index]);
        }
    }
    auto owner = std::make_unique<GpuMesh>();
    owner->create();
    owner->fill(vertices, indices);
    for (std::size_t k = 0; k < details.size(); ++k) {
        auto mesh = k == 0 ? std::move(owner) : std::make_unique<GpuMesh>();
        if (k > 0) {
            const GpuMesh& first = *meshes.front();
            mesh->vao_ = first.vao_;
            mesh->indexType_ = first.indexType_;
            mesh->ownsBuffers_ = false;
        }
        mesh->describe(details[k], firsts[k]);
        meshes.push_back(std::move(mesh));
    }
    return meshes;
}

GpuMesh::~GpuMesh() {
    release();
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)), vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)), indexType_(other.indexType_),
      ownsBuffers_(other.ownsBuffers_), variants_(std::move(other.variants_)),
      copies_(other.copies_), verticesPerCopy_(other.verticesPerCopy_),
      flatShaded_(other.flatShaded_), use_(other.use_), bounds_(other.bounds_),
      radius_(other.radius_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        release();
        vao_ = std::exchange(other.vao_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        indexCount_ = std::exchange(other.indexCount_, 0);
        indexType_ = other.indexType_;
        ownsBuffers_ = other.ownsBuffers_;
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
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                  vertices.data(), usage);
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
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    // Copies follow one another whole, so a mesh with copies is drawn whole.
    variants_.clear();
    if (copies_ == 1) {
        for (const IndexRange& v : data.variants) {
            if (v.first <= data.indices.size() && v.count <= data.indices.size() - v.first) {
                variants_.push_back({firstIndex + v.first, v.count});
            }
        }
    }
    if (variants_.size() != data.variants.size() || variants_.empty()) {
        variants_.assign(1, {firstIndex, static_cast<std::uint32_t>(indexCount_)});
    }
    verticesPerCopy_ = std::max(static_cast<int>(data.vertices.size()), 1);
    flatShaded_ = data.flatShaded;
    bounds_ = data.bounds();
    radius_ = bounds_.radius();
}

void GpuMesh::release() {
    if (vao_ != 0 && ownsBuffers_) {
        gl.DeleteVertexArrays(1, &vao_);
        gl.DeleteBuffers(1, &vertexBuffer_);
        gl.DeleteBuffers(1, &indexBuffer_);
        vao_ = vertexBuffer_ = indexBuffer_ = 0;
    }
}

} // namespace tw::render
