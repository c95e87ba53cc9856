/*
 * Stores the dimensions of box, sphere, capsule, mesh and terrain colliders and turns the mesh and
 * terrain data into shape descriptions. Each setter writes its fields first and calls
 * shapeChanged() last, so whatever that call sets off finds the new values in shapeDesc(). The
 * describe() functions register the same fields by name on top of those inherited from Collider.
 */
#include "engine/physics/ShapeColliders.h"

namespace tw {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.inherit<Collider>().field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    shapeChanged();
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setShape(float radius, float height, int direction) {
    radius_ = radius;
    height_ = height;
    direction_ = direction;
    shapeChanged();
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.inherit<Collider>()
        .field("vertices", &MeshCollider::vertices_)
        .field("triangles", &MeshCollider::triangles_);
}

// Both lists are taken by value and moved in, so a caller that passes temporaries pays for no copy
// of the elements.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

ShapeDesc MeshCollider::shapeDesc() const {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = vertices_;
    mesh->indices.reserve(triangles_.size());
    // With 4 vertices, the indices 0, 1, -1 come out as 0, 1, 4, and 4 is the first index past the
    // last vertex.
    for (int i : triangles_) {
        // A negative index can never be valid; let the shape check reject it as out of range.
        mesh->indices.push_back(i < 0 ? static_cast<std::uint32_t>(vertices_.size())
                                      : static_cast<std::uint32_t>(i));
    }
    return MeshShape{std::move(mesh)};
}

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    t.inherit<Collider>()
        .field("columns", &TerrainCollider::columns_)
        .field("rows", &TerrainCollider::rows_)
        .field("cellSize", &TerrainCollider::cellSize_)
        .field("heights", &TerrainCollider::heights_);
}

// Heights run row by row, so 3 columns by 2 rows take 6 values and column 2 of row 1 is
// heights[5].
void TerrainCollider::setHeights(int columns, int rows, const Vec2& cellSize,
                                 std::vector<float> heights) {
    columns_ = columns;
    rows_ = rows;
    cellSize_ = cellSize;
    heights_ = std::move(heights);
    shapeChanged();
}

ShapeDesc TerrainCollider::shapeDesc() const {
    return HeightfieldShape{columns_, rows_, cellSize_.x, cellSize_.y, heights_};
}

} // namespace tw
