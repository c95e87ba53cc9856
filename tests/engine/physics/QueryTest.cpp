/*
 * Checks the world's spatial queries: rays, line segments, swept spheres and sphere overlaps.
 * Tests place colliders at known spots, run a query and compare the collider, distance or point it
 * returns with values worked out from the shapes' sizes. Layer masks pick which colliders count,
 * and triggers are left out of the results. Nothing here steps the world, so queries must see
 * colliders as soon as they are made, moved or switched.
 */
#include "PhysicsTestScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace tw {
namespace {

using test::makeBall;
using test::makeBox;
using test::makeCollider;
using test::makeGround;

// Mask with one layer's bit set, for layers 0 to 31; bit(0) | bit(8) gives 257 and selects both.
constexpr std::uint32_t bit(int layer) {
    return std::uint32_t{1} << layer;
}

class Queries : public ::testing::Test {
protected:
    PhysicsWorld world;
};

TEST_F(Queries, RaycastFindsTheNearestSolidOnWantedLayers) {
    PhysicsCollider& near = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 5), false, 1);
    PhysicsCollider& far = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 10), false, 2);
    makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 2), true, 1); // a trigger: never hit

    auto hit = world.raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    // The unit box at z = 5 has its front face at 4.5, and its normal points back at the ray.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    hit = world.raycast(Vec3(0), Vec3(0, 0, 1), PhysicsWorld::kUnbounded, bit(2));
    ASSERT_TRUE(hit);
    // The near box is on layer 1, so a mask for layer 2 lets the ray pass through it.
    EXPECT_EQ(hit->collider, &far);

    // Four units end short of the face at 4.5. The next two casts miss because of direction and of
    // an unused layer.
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, 1), 4.0f));
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, -1)));
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, 1), PhysicsWorld::kUnbounded, bit(3)));
}

TEST_F(Queries, UnboundedRaycastReachesFarColliders) {
    PhysicsCollider& far = makeCollider(world, SphereShape{1.0f}, Vec3(0, 0, 3000));
    // The direction has length 2 on purpose: distance must come out in world units, not in
    // multiples of the vector.
    const auto hit = world.raycast(Vec3(0, 0, -500), Vec3(0, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far);
    // From -500 to the centre at 3000 is 3500, less the radius of 1. The tolerance is wide because
    // of the long range.
    EXPECT_NEAR(hit->distance, 3499.0f, 0.5f);
}

TEST_F(Queries, LinecastHitsOnlyBetweenItsEnds) {
    PhysicsCollider& wall = makeCollider(world, BoxShape{Vec3(4, 4, 0.2f)}, Vec3(0, 0, 5));
    auto hit = world.linecast(Vec3(0, 0, 0), Vec3(0, 0, 8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    EXPECT_FALSE(world.linecast(Vec3(0, 0, 0), Vec3(0, 0, 4)));
    // A segment with equal ends has no direction, so it must report a miss and not a NaN hit.
    EXPECT_FALSE(world.linecast(Vec3(0, 0, 0), Vec3(0, 0, 0)));
    // Either way round.
    hit = world.linecast(Vec3(0, 0, 8), Vec3(0, 0, 0));
    ASSERT_TRUE(hit);
    // Coming from z = 8 the ray meets the far face, half of the 0.2 thickness beyond 5.
    EXPECT_NEAR(hit->point.z, 5.1f, 1e-3f);
}

TEST_F(Queries, RaycastNamesTheChildColliderOfABody) {
    PhysicsBody& body = world.createBody(Pose{Vec3(0, 0, 10), Quat(1, 0, 0, 0)});
    PhysicsCollider& front = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0), false, 1);
    PhysicsCollider& back = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0), false, 2);
    // Both boxes were made at the origin; attaching moves them to the body's pose times the local
    // one, so their centres are at z = 9 and 11.
    world.attachCollider(front, &body, Pose{Vec3(0, 0, -1), Quat(1, 0, 0, 0)});
    world.attachCollider(back, &body, Pose{Vec3(0, 0, 1), Quat(1, 0, 0, 0)});
    auto hit = world.raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &front);
    hit = world.raycast(Vec3(0), Vec3(0, 0, 1), PhysicsWorld::kUnbounded, bit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &back);
    // The back box's front face is at 11 - 0.5. The hit names the single collider, not the body,
    // and the mask applies to each collider separately.
    EXPECT_NEAR(hit->distance, 10.5f, 1e-3f);
}

TEST_F(Queries, SphereSweepFindsWhatLiesAheadNearestFirstAndNothingBehind) {
    // The swept sphere reaches down to y = -2 and cuts through this slab all the way; only the
    // layer mask keeps it out of the hits.
    makeGround(world, 50.0f, 0);
    // Made before the nearer box, so that order of creation cannot pass for order of distance.
    auto a = makeBox(world, Vec3(0.5f, 1, 20), Vec3(2), 1.0f, 12);
    // It spans x from -4 to -2, and the sphere reaches out to -3.
    auto b = makeBox(world, Vec3(-3, 1, 10), Vec3(2), 1.0f, 12); // within the sweep's radius
    makeBox(world, Vec3(0, 1, -10), Vec3(2), 1.0f, 12);          // behind
    makeBox(world, Vec3(30, 1, 10), Vec3(2), 1.0f, 12);          // off to the side
    const auto hits =
        world.sphereCastAll(Vec3(0, 1, 0), 3.0f, Vec3(0, 0, 1), PhysicsWorld::kUnbounded, bit(12));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, b.collider);
    EXPECT_EQ(hits[1].collider, a.collider);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // Centre at 20, less the half size of 1 and the radius of 3: the distance is how far the
    // sphere's centre travels until it touches, here 16.
    EXPECT_NEAR(hits[1].distance, 20.0f - 1.0f - 3.0f, 0.1f);
}

TEST_F(Queries, SphereSweepReportsWhatItStartsInsideAtDistanceZero) {
    auto inside = makeBox(world, Vec3(1, 0, 0), Vec3(1));
    auto ahead = makeBox(world, Vec3(0, 0, 10), Vec3(1));
    const auto hits = world.sphereCastAll(Vec3(0), 2.0f, Vec3(0, 0, 1), 50.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, inside.collider);
    // The box spans x from 0.5 to 1.5, inside the starting sphere of radius 2. The exact zero also
    // puts it first in the sorted list.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider, ahead.collider);
}

struct OverlapCase {
    const char* name;
    std::uint32_t mask;
    std::set<int> expected; // indices of the boxes below
};

// Each case makes its own world, as this fixture holds only the parameter.
class OverlapSphere : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapSphere, HonoursTheLayerMask) {
    PhysicsWorld world;
    // Boxes on layers 0, 8, 12 within 5 of the origin, one on layer 12 out of reach, a trigger.
    std::vector<PhysicsCollider*> boxes{
        makeBox(world, Vec3(2, 0, 0), Vec3(1), 1.0f, 0).collider,
        makeBox(world, Vec3(0, 3, 0), Vec3(1), 1.0f, 8).collider,
        &makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, -4), false, 12),
        makeBox(world, Vec3(0, 0, 9), Vec3(1), 1.0f, 12).collider,
        &makeCollider(world, BoxShape{Vec3(1)}, Vec3(1, 1, 1), true, 12),
    };
    std::set<int> found;
    for (PhysicsCollider* c : world.overlapSphere(Vec3(0), 5.0f, GetParam().mask)) {
        // A collider that is not in the list gets the index 5, one past the end, which no case
        // expects. The set makes the order of the results irrelevant.
        found.insert(static_cast<int>(std::find(boxes.begin(), boxes.end(), c) - boxes.begin()));
    }
    EXPECT_EQ(found, GetParam().expected);
}

// Index 3 is missing even from "All", since its nearest face is at 8.5, and so is index 4, the
// trigger, though it lies within reach.
INSTANTIATE_TEST_SUITE_P(Masks, OverlapSphere,
                         ::testing::Values(OverlapCase{"All", PhysicsWorld::kAllLayers, {0, 1, 2}},
                                           OverlapCase{"Layer12", bit(12), {2}},
                                           OverlapCase{"Layers0And8", bit(0) | bit(8), {0, 1}},
                                           OverlapCase{"None", 0u, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Queries, DisabledCollidersAreNotFound) {
    PhysicsCollider& box = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 5));
    world.setColliderEnabled(box, false);
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, 1)));
    // The sphere is centred on the box itself, so only the switch can explain an empty result.
    EXPECT_TRUE(world.overlapSphere(Vec3(0, 0, 5), 1.0f).empty());
    world.setColliderEnabled(box, true);
    EXPECT_TRUE(world.raycast(Vec3(0), Vec3(0, 0, 1)));
}

TEST_F(Queries, MovedStaticColliderIsFoundWhereItWent) {
    PhysicsCollider& box = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 5));
    // No body is attached, so this moves static geometry. The cast along +Z then proves that the
    // old place is empty, the one along -Z that the new place is filled.
    world.moveCollider(box, Pose{Vec3(0, 0, -5), Quat(1, 0, 0, 0)});
    EXPECT_FALSE(world.raycast(Vec3(0), Vec3(0, 0, 1)));
    const auto hit = world.raycast(Vec3(0), Vec3(0, 0, -1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
}

TEST_F(Queries, TerrainAndMeshAreHit) {
    HeightfieldShape field;
    field.columns = 3;
    field.rows = 3;
    field.cellSizeX = 10.0f;
    field.cellSizeZ = 10.0f;
    field.heights = {0, 0, 0, 0, 4, 0, 0, 0, 0}; // a hill in the middle
    // Three columns 10 apart span 20 units from the collider's corner, so the shift by -10 puts
    // sample 4, the hill, over the world's origin.
    PhysicsCollider& terrain = makeCollider(world, field, Vec3(-10, 0, -10));
    auto hit = world.raycast(Vec3(0, 50, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &terrain);
    EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f);
    // Just inside the edge row, whose heights are all 0. On the very edge a hit could hang on
    // rounding.
    hit = world.raycast(Vec3(-5, 50, -9.99f), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 0.05f);

    auto ramp = std::make_shared<TriangleMesh>();
    // The surface rises by half of x. The winding makes its normal point up, towards the ray.
    ramp->vertices = {{0, 0, 0}, {0, 0, 10}, {10, 5, 0}};
    ramp->indices = {0, 1, 2};
    PhysicsCollider& mesh = makeCollider(world, MeshShape{ramp}, Vec3(100, 0, 0));
    hit = world.raycast(Vec3(102, 50, 2), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    // The ray comes down at local x = 2, hence height 1; at (2, 2) it is well inside the triangle.
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
}

} // namespace
} // namespace tw
