#pragma once

#include "engine/physics/PhysicsMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace tw {

// Shapes as colliders describe them, in the collider's own units before the object's scale.
struct BoxShape {
    Vec3 size{1.0f}; // full edge lengths
};

struct SphereShape {
    float radius = 0.5f;
};

struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    int direction = 1;   // axis the capsule lies along: 0 X, 1 Y, 2 Z
};

// Static geometry: three indices per triangle into `vertices`.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct MeshShape {
    std::shared_ptr<const TriangleMesh> mesh;
};

// Terrain: `columns` samples along X by `rows` along Z, heights row by row (Z-major) in world
// units; the collider's origin is the sample (0, 0) at height 0.
struct HeightfieldShape {
    int columns = 0;
    int rows = 0;
    float cellSizeX = 1.0f;
    float cellSizeZ = 1.0f;
    std::vector<float> heights;
};

using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, HeightfieldShape>;

// A Bullet shape built from a description, with the data Bullet keeps pointers into.
class ColliderShape {
public:
    struct Result {
        std::unique_ptr<ColliderShape> shape; // null when the description is unusable
        std::string error;
    };

    // `scale` is the object's world scale; a negative one only mirrors meshes.
    static Result build(const ShapeDesc& desc, const Vec3& scale);

    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& bullet() { return *m_shape; }
    const btCollisionShape& bullet() const { return *m_shape; }
    // Where Bullet's shape origin lies in the collider's frame (terrain is centred by Bullet).
    const btTransform& offset() const { return m_offset; }
    // Solid volume used to share a body's mass between its colliders; 0 for mesh and terrain.
    float volume() const { return m_volume; }

private:
    ColliderShape();

    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btTriangleIndexVertexArray> m_meshInterface;
    std::vector<int> m_indices;
    std::vector<float> m_vertices;
    std::vector<float> m_heights;
    btTransform m_offset;
    float m_volume = 0.0f;
};

} // namespace tw
