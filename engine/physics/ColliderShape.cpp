/*
 * Turns a shape description and a world scale into a Bullet shape, or into an error text with no
 * shape. Each kind of shape is checked after scaling and before Bullet sees it. Mesh and terrain
 * data are copied into the result because Bullet keeps raw pointers to them, so the result must
 * outlive every use of its Bullet shape. Solid shapes also record a volume, while mesh and terrain
 * leave it at 0.
 */
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Turns away zero, negative numbers, infinities and NaN alike.
bool positiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

} // namespace

ColliderShape::ColliderShape() : m_offset(btTransform::getIdentity()) {}

// Defined here, where the Bullet types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
ColliderShape::~ColliderShape() = default;

ColliderShape::Result ColliderShape::build(const ShapeDesc& desc, const Vec3& scale) {
    // Boxes, spheres, capsules and terrain use the scale without its sign; the mesh branch goes
    // back to the signed one so that it can mirror.
    const Vec3 s = glm::abs(scale);
    if (!positiveFinite(s.x) || !positiveFinite(s.y) || !positiveFinite(s.z)) {
        return {nullptr, "collider scale must be non-zero and finite"};
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<ColliderShape> out(new ColliderShape());

    if (const auto* box = std::get_if<BoxShape>(&desc)) {
        const Vec3 size = box->size * s;
        if (!positiveFinite(size.x) || !positiveFinite(size.y) || !positiveFinite(size.z)) {
            return {nullptr, "box size must be positive"};
        }
        // Bullet takes half extents: an edge of 2 at scale 3 is 6 long and is passed as 3.
        out->m_shape = std::make_unique<btBoxShape>(toBt(size * 0.5f));
        out->m_volume = size.x * size.y * size.z;
    } else if (const auto* sphere = std::get_if<SphereShape>(&desc)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float r = sphere->radius * std::max({s.x, s.y, s.z});
        if (!positiveFinite(r)) {
            return {nullptr, "sphere radius must be positive"};
        }
        out->m_shape = std::make_unique<btSphereShape>(r);
        out->m_volume = 4.0f / 3.0f * kPi * r * r * r;
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&desc)) {
        if (capsule->direction < 0 || capsule->direction > 2) {
            return {nullptr, "capsule direction must be 0, 1 or 2"};
        }
        const int axis = capsule->direction;
        const float along = s[axis];
        // The remainder picks the other two axes: for a capsule along Y (1) they are 2 and 0. The
        // larger of their scales widens the radius, while the height follows its own axis alone.
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = capsule->radius * across;
        if (!positiveFinite(r) || !std::isfinite(capsule->height)) {
            return {nullptr, "capsule radius must be positive"};
        }
        // A capsule shorter than its two caps is a sphere.
        const float cylinder = std::max(0.0f, capsule->height * along - 2.0f * r);
        // Bullet wants the length between the cap centres, not the full height. At unit scale,
        // radius 0.5 and height 2 leave a cylinder of 1, and height 0.8 leaves 0.
        if (axis == 0) {
            out->m_shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        } else if (axis == 1) {
            out->m_shape = std::make_unique<btCapsuleShape>(r, cylinder);
        } else {
            out->m_shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        // The cylinder plus its two caps, which together make one sphere.
        out->m_volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    } else if (const auto* meshShape = std::get_if<MeshShape>(&desc)) {
        const TriangleMesh* mesh = meshShape->mesh.get();
        if (mesh == nullptr || mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
            return {nullptr, "mesh needs whole triangles"};
        }
        // An index past the vertices would make Bullet read outside the array, so each is checked
        // before it is copied as the int that the index array is declared to hold.
        for (std::uint32_t i : mesh->indices) {
            if (i >= mesh->vertices.size()) {
                return {nullptr, "mesh index past its vertices"};
            }
            out->m_indices.push_back(static_cast<int>(i));
        }
        for (const Vec3& v : mesh->vertices) {
            const Vec3 scaled = v * scale;
            if (!std::isfinite(scaled.x) || !std::isfinite(scaled.y) || !std::isfinite(scaled.z)) {
                return {nullptr, "mesh vertex is not finite"};
            }
            // Scale is baked into the packed floats, so the Bullet shape needs no scaling of its
            // own.
            out->m_vertices.insert(out->m_vertices.end(), {scaled.x, scaled.y, scaled.z});
        }
        // Takes pointers into m_indices and m_vertices, so both must be complete by now; growing
        // either later could move its storage and leave Bullet with stale pointers.
        out->m_meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out->m_indices.size() / 3), out->m_indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
            out->m_vertices.data(), static_cast<int>(3 * sizeof(float)));
        // The flag asks Bullet for compressed bounds in its triangle tree.
        out->m_shape = std::make_unique<btBvhTriangleMeshShape>(out->m_meshInterface.get(), true);
    } else if (const auto* field = std::get_if<HeightfieldShape>(&desc)) {
        if (field->columns < 2 || field->rows < 2) {
            return {nullptr, "terrain needs at least 2 x 2 samples"};
        }
        // Each factor is widened before multiplying, so large sample counts do not overflow int.
        const auto count =
            static_cast<std::size_t>(field->columns) * static_cast<std::size_t>(field->rows);
        if (field->heights.size() != count) {
            return {nullptr, "terrain height count does not match its samples"};
        }
        const float cellX = field->cellSizeX * s.x;
        const float cellZ = field->cellSizeZ * s.z;
        if (!positiveFinite(cellX) || !positiveFinite(cellZ)) {
            return {nullptr, "terrain cell size must be positive"};
        }
        out->m_heights.reserve(count);
        for (float h : field->heights) {
            if (!std::isfinite(h)) {
                return {nullptr, "terrain height is not finite"};
            }
            out->m_heights.push_back(h * s.y);
        }
        // The size checks above guarantee at least four heights, so both iterators point at real
        // samples.
        const auto [low, high] = std::minmax_element(out->m_heights.begin(), out->m_heights.end());
        const float minHeight = *low;
        // Bullet needs some height range to build the terrain's bounds.
        const float maxHeight = std::max(*high, minHeight + 0.01f);
        // The 1 makes Y the up axis, and false keeps Bullet's default diagonal across each cell.
        auto terrain = std::make_unique<btHeightfieldTerrainShape>(
            field->columns, field->rows, out->m_heights.data(), minHeight, maxHeight, 1, false);
        // Y stays at 1 because the copied heights already carry the vertical scale.
        terrain->setLocalScaling(btVector3(cellX, 1.0f, cellZ));
        // The offset set next is half the terrain's extent: 3 columns with cells of 2 span 4 and
        // give 2 on X, and heights from 0 to 4 give 2 on Y.
        out->m_shape = std::move(terrain);
        // Bullet centres the terrain on its bounds; the collider's origin is the first sample.
        out->m_offset.setOrigin(btVector3(0.5f * static_cast<float>(field->columns - 1) * cellX,
                                          0.5f * (minHeight + maxHeight),
                                          0.5f * static_cast<float>(field->rows - 1) * cellZ));
    }
    return {std::move(out), {}};
}

} // namespace tw
