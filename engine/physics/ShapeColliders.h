#pragma once

// The collider components by shape. Sizes are in the object's own units; its scale applies.

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace tw {

class BoxCollider : public Collider {
    TW_COMPONENT(BoxCollider)
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

protected:
    ShapeDesc shapeDesc() const override { return BoxShape{size_}; }

private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
    TW_COMPONENT(SphereCollider)
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    ShapeDesc shapeDesc() const override { return SphereShape{radius_}; }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    TW_COMPONENT(CapsuleCollider)
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setShape(float radius, float height, int direction);

protected:
    ShapeDesc shapeDesc() const override { return CapsuleShape{radius_, height_, direction_}; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1; // 0 X, 1 Y, 2 Z
};

// Triangle geometry (ground, ramps, buildings); it adds no mass to a body it is on.
class MeshCollider : public Collider {
    TW_COMPONENT(MeshCollider)
public:
    static void describe(TypeBuilder<MeshCollider>& t);

    // Three indices into `vertices` per triangle.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

protected:
    ShapeDesc shapeDesc() const override;
    bool hasShape() const override { return !vertices_.empty() || !triangles_.empty(); }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
};

// Terrain from a grid of heights: `columns` samples along X by `rows` along Z, row by row, each
// `cellSize` (X, Z) apart; the object's origin is the first sample at height 0.
class TerrainCollider : public Collider {
    TW_COMPONENT(TerrainCollider)
public:
    static void describe(TypeBuilder<TerrainCollider>& t);

    void setHeights(int columns, int rows, const Vec2& cellSize, std::vector<float> heights);

protected:
    ShapeDesc shapeDesc() const override;
    bool hasShape() const override { return columns_ != 0 || rows_ != 0 || !heights_.empty(); }

private:
    int columns_ = 0;
    int rows_ = 0;
    Vec2 cellSize_{1.0f};
    std::vector<float> heights_;
};

} // namespace tw
