/*
 * Checks that ColliderShape::build turns a shape description and a scale into a usable Bullet
 * shape, or else returns a null shape with an error text. Rejected descriptions run as a table,
 * while accepted ones are measured by volume or bounding box.
 */
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <gtest/gtest.h>
#include <numbers>

namespace tw {
namespace {

// `name` becomes part of the test's name, so it must be unique and made of letters and digits. A
// case that leaves out `scale` fails for its description alone.
struct BadShape {
    const char* name;
    ShapeDesc desc;
    Vec3 scale{1.0f};
};

class ColliderShapeRejects : public ::testing::TestWithParam<BadShape> {};

TEST_P(ColliderShapeRejects, UnusableDescription) {
    const auto result = ColliderShape::build(GetParam().desc, GetParam().scale);
    EXPECT_EQ(result.shape, nullptr);
    EXPECT_FALSE(result.error.empty());
}

std::shared_ptr<const TriangleMesh> mesh(std::vector<Vec3> v, std::vector<std::uint32_t> i) {
    return std::make_shared<const TriangleMesh>(TriangleMesh{std::move(v), std::move(i)});
}

// The mesh cases break one rule each: two indices do not make a triangle, and index 3 is past the
// last of three vertices. A terrain needs at least two samples each way and exactly as many
// heights as samples, so 2 by 2 with three heights is refused.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderShapeRejects,
    ::testing::Values(
        BadShape{"ZeroScale", BoxShape{}, Vec3(1, 0, 1)},
        BadShape{"NegativeBox", BoxShape{Vec3(-1, 1, 1)}},
        BadShape{"ZeroSphere", SphereShape{0.0f}},
        BadShape{"CapsuleBadAxis", CapsuleShape{0.5f, 2.0f, 3}},
        BadShape{"MeshWithoutData", MeshShape{}},
        BadShape{"MeshPartTriangle", MeshShape{mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1})}},
        BadShape{"MeshIndexPastVertices",
                 MeshShape{mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3})}},
        BadShape{"TerrainTooSmall", HeightfieldShape{1, 2, 1.0f, 1.0f, {0.0f, 0.0f}}},
        BadShape{"TerrainCountMismatch", HeightfieldShape{2, 2, 1.0f, 1.0f, {0.0f, 0.0f, 0.0f}}},
        BadShape{"TerrainZeroCell", HeightfieldShape{2, 2, 0.0f, 1.0f, {0, 0, 0, 0}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ColliderShape, VolumesFollowScale) {
    constexpr float pi = std::numbers::pi_v<float>;
    EXPECT_NEAR(ColliderShape::build(BoxShape{Vec3(1, 2, 3)}, Vec3(2, 1, 1)).shape->volume(), 12.0f,
                1e-4f);
    // A sphere stays round under an uneven scale by taking the largest factor: (1, 3, 2) gives
    // radius 3, hence the 27.
    EXPECT_NEAR(ColliderShape::build(SphereShape{1.0f}, Vec3(1, 3, 2)).shape->volume(),
                4.0f / 3.0f * pi * 27.0f, 1e-2f);
    // Height 4 with radius 1: a 2-long cylinder and two caps.
    EXPECT_NEAR(ColliderShape::build(CapsuleShape{1.0f, 4.0f, 2}, Vec3(1)).shape->volume(),
                2.0f * pi + 4.0f / 3.0f * pi, 1e-3f);
}

TEST(ColliderShape, TerrainOriginIsItsFirstSample) {
    // Three samples 2 apart span 4 in x, and two samples 4 apart span 4 in z.
    HeightfieldShape field{3, 2, 2.0f, 4.0f, {0, 1, 2, 3, 4, 6}};
    const auto built = ColliderShape::build(field, Vec3(1));
    ASSERT_NE(built.shape, nullptr);
    btVector3 lo;
    btVector3 hi;
    // Bullet centres a heightfield on its own origin, so offset() is needed to bring the first
    // sample back to (0, 0). The 0.1 tolerance leaves room for the collision margin.
    built.shape->bullet().getAabb(built.shape->offset(), lo, hi);
    EXPECT_NEAR(lo.x(), 0.0f, 0.1f);
    EXPECT_NEAR(lo.z(), 0.0f, 0.1f);
    EXPECT_NEAR(hi.x(), 4.0f, 0.1f);
    EXPECT_NEAR(hi.z(), 4.0f, 0.1f);
    EXPECT_NEAR(lo.y(), 0.0f, 0.1f);
    EXPECT_NEAR(hi.y(), 6.0f, 0.1f);
}

} // namespace
} // namespace tw
