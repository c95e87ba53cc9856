/*
 * Checks rigid bodies at the level of PhysicsWorld, with no scene objects or components involved.
 * A test builds its own world, puts boxes or single shapes in it through the shared helpers,
 * changes a body through its setters or pushes, advances fixed steps of 0.02 s and then compares
 * pose and velocity with values worked out by hand or by a formula. No state passes from one test
 * to the next, so they can run in any order. Parameterised suites hold the expected outcome beside
 * the input, so a new case is one more row.
 */
#include "PhysicsTestScene.h"
#include "engine/physics/ExplosionPush.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::kStep;
using test::makeBox;
using test::makeCollider;
using test::makeGround;
using test::run;

struct RestCase {
    const char* name;
    ShapeDesc shape;
    // The ground's top is at y = 0, so this is half the shape's upright extent: 0.5 for the unit
    // box, the radius 0.25 for the sphere, 1.5 / 2 = 0.75 for the capsule.
    float restHeight; // of the object's origin above the ground
};

class RestsOnGround : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestsOnGround, DroppedShapeComesToRest) {
    PhysicsWorld world;
    makeGround(world);
    PhysicsBody& body = world.createBody(Pose{Vec3(0, 3, 0), Quat(1, 0, 0, 0)});
    // The collider is made at the body's own position and attached with an identity local pose, so
    // the shape is centred on the body's origin and the rest heights hold.
    PhysicsCollider& c = makeCollider(world, GetParam().shape, Vec3(0, 3, 0));
    world.attachCollider(c, &body, Pose{});
    // Four seconds. The box's 2.5 m drop takes about 0.7 s, which leaves the rest for bounces and
    // rocking to die out.
    run(world, 200);
    EXPECT_NEAR(body.objectPose().position.y, GetParam().restHeight, 0.03f);
    EXPECT_NEAR(body.objectPose().position.x, 0.0f, 0.01f);
    // A low speed tells a shape at rest from one merely passing through the right height.
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestsOnGround,
                         ::testing::Values(RestCase{"Box", BoxShape{Vec3(1.0f)}, 0.5f},
                                           RestCase{"Sphere", SphereShape{0.25f}, 0.25f},
                                           RestCase{"Capsule", CapsuleShape{0.3f, 1.5f, 1}, 0.75f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsBody, FallsUnderGravityOnlyWhenUsingIt) {
    PhysicsWorld world;
    auto falling = makeBox(world, Vec3(0, 10, 0), Vec3(1));
    auto floating = makeBox(world, Vec3(5, 10, 0), Vec3(1));
    floating.body->setUseGravity(false);
    run(world, 50); // one second
    EXPECT_NEAR(falling.body->velocity().y, -9.81f, 0.05f);
    // Adding up 50 Euler steps differs from the closed formula by g * t * step / 2, about 0.1 m
    // here, hence the tolerance of 0.15.
    EXPECT_NEAR(falling.body->objectPose().position.y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(floating.body->objectPose().position.y, 10.0f);
}

TEST(PhysicsBody, KinematicBodyStaysUnderForcesAndMovesOnlyByHand) {
    PhysicsWorld world;
    makeGround(world);
    auto box = makeBox(world, Vec3(0, 5, 0), Vec3(1));
    box.body->setKinematic(true);
    // All the pushes come before the first step, so one that was stored and applied during
    // stepping would show up in the exact comparisons below.
    box.body->addForce(Vec3(1000, 0, 0));
    box.body->addForce(Vec3(0, 0, 50), ForceMode::Impulse);
    box.body->addExplosionForce(500.0f, Vec3(0, 4, 0), 10.0f, 0.0f, ForceMode::Impulse);
    box.body->setVelocity(Vec3(3, 0, 0));
    run(world, 50);
    EXPECT_EQ(box.body->objectPose().position, Vec3(0, 5, 0));
    EXPECT_EQ(box.body->velocity(), Vec3(0.0f));

    box.body->setObjectPose(Pose{Vec3(2, 3, 1), Quat(1, 0, 0, 0)});
    run(world, 10);
    EXPECT_EQ(box.body->objectPose().position, Vec3(2, 3, 1));

    // Made dynamic again, it falls onto the ground.
    box.body->setKinematic(false);
    // The drop from y = 3 to the rest height takes about 0.7 s of these three seconds.
    run(world, 150);
    EXPECT_NEAR(box.body->objectPose().position.y, 0.5f, 0.03f);
}

// One constraint mask with the motion it must still allow. The flags are compared for equality, so
// a mask that locks too much fails just as one that locks too little.
struct LockCase {
    const char* name;
    int mask;
    bool movesAlongX;
    bool movesAlongZ;
    bool pitches;
};

class AxisLocks : public ::testing::TestWithParam<LockCase> {};

// A resting box is shoved sideways and forwards, high up so that the forward shove would pitch it.
TEST_P(AxisLocks, HoldLockedAxesUnderAPush) {
    PhysicsWorld world;
    makeGround(world);
    auto box = makeBox(world, Vec3(0, 0.5f, 0), Vec3(1), 100.0f);
    // Lets the contact with the ground settle, so that the pose taken as the starting point holds
    // no leftover sinking or bounce.
    run(world, 20);
    box.body->setConstraints(GetParam().mask);
    const Pose before = box.body->objectPose();
    // A push lasts a single step, so both are given again before each one. At the top face 2000 N
    // has a 0.5 m arm about the centre, 1000 N m, while the 981 N weight can resist with about 490
    // N m at most, so an unlocked box pitches.
    for (int i = 0; i < 25; ++i) {
        box.body->addForce(Vec3(2000, 0, 0));
        box.body->addForceAtPosition(Vec3(0, 0, 2000), before.position + Vec3(0, 0.5f, 0));
        world.step(kStep);
    }
    const Pose after = box.body->objectPose();
    EXPECT_EQ(std::abs(after.position.x - before.position.x) > 0.05f, GetParam().movesAlongX);
    EXPECT_EQ(std::abs(after.position.z - before.position.z) > 0.05f, GetParam().movesAlongZ);
    // Turning about Y or Z leaves the Y part of a level forward vector at zero, so its height
    // shows pitch alone. The limit 0.01 is a little over half a degree.
    const Vec3 forward = after.rotation * Vec3(0, 0, 1);
    EXPECT_EQ(std::abs(forward.y) > 0.01f, GetParam().pitches);
    // A locked axis must not creep at all, which the 0.05 m threshold above would let pass.
    if (!GetParam().movesAlongX) {
        EXPECT_FLOAT_EQ(after.position.x, before.position.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, AxisLocks,
                         ::testing::Values(LockCase{"Free", 0, true, true, true},
                                           LockCase{"Mask26", 26, false, false, false},
                                           LockCase{"FreezeAll", 126, false, false, false},
                                           LockCase{"RotationOnly", FreezeRotation, true, true,
                                                    false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsBody, LockingZeroesVelocityAlongLockedAxes) {
    PhysicsWorld world;
    auto box = makeBox(world, Vec3(0, 5, 0), Vec3(1));
    box.body->setUseGravity(false);
    box.body->setVelocity(Vec3(1, 2, 3));
    // The velocity is read back with no step between, so the mask has to act on the stored
    // velocity at once, and again on each later setVelocity, not only while stepping.
    box.body->setConstraints(26);
    EXPECT_EQ(box.body->velocity(), Vec3(0, 2, 0));
    box.body->setVelocity(Vec3(4, 5, 6));
    EXPECT_EQ(box.body->velocity(), Vec3(0, 5, 0));
    box.body->setConstraints(0);
    box.body->setVelocity(Vec3(4, 5, 6));
    EXPECT_EQ(box.body->velocity(), Vec3(4, 5, 6));
}

struct ModeCase {
    ForceMode mode;
    float expectedSpeed; // after one step, mass 2, push of 10 along X
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

// With step 0.02 and mass 2, a push of 10 gives 10 / 2 * 0.02 = 0.1 as a force, 0.2 as an
// acceleration, 10 / 2 = 5 as an impulse and 10 as a velocity change. Only the first and third
// depend on mass, only the first two on the step length.
TEST_P(ForceModes, ChangeVelocityAsTheirModeSays) {
    PhysicsWorld world;
    auto box = makeBox(world, Vec3(0, 5, 0), Vec3(1), 2.0f);
    box.body->setUseGravity(false);
    box.body->addForce(Vec3(10, 0, 0), GetParam().mode);
    world.step(kStep);
    EXPECT_NEAR(box.body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    // Forces last one step only.
    world.step(kStep);
    // The speed can stay equal only if the push was cleared after its step and a new body has no
    // drag.
    EXPECT_NEAR(box.body->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ModeCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ModeCase{ForceMode::Impulse, 5.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}));

struct ExplosionCase {
    const char* name;
    Vec3 body;
    float upwards;
    ForceMode mode;
};

class ExplosionOnBodies : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionOnBodies, GivesTheExpectedImpulse) {
    PhysicsWorld world;
    // Without gravity the whole velocity after the step comes from the explosion, so Y can be
    // compared too.
    world.setGravity(Vec3(0.0f));
    auto box = makeBox(world, GetParam().body, Vec3(0.5f), 4.0f);
    const float force = 100.0f;
    const float radius = 20.0f;
    box.body->addExplosionForce(force, Vec3(0.0f), radius, GetParam().upwards, GetParam().mode);
    world.step(kStep);
    // The push comes from explosionPush, so the body has to agree with that function. Dividing by
    // the mass of 4 turns an impulse into a speed.
    Vec3 expected =
        explosionPush(force, Vec3(0.0f), radius, GetParam().upwards, GetParam().body) / 4.0f;
    // A force acts for the length of the step, so it yields 0.02 of the speed that the same push
    // gives as an impulse.
    if (GetParam().mode == ForceMode::Force) {
        expected *= kStep;
    }
    const Vec3 v = box.body->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
    // The bodies lie level with the blast centre, so a rise can come only from the upwards
    // setting. A zero push has no direction to check and is skipped.
    if (GetParam().upwards > 0.0f && glm::length(expected) > 0.0f) {
        EXPECT_GT(v.y, 0.0f);
    }
}

// With a radius of 20 the rows cover the centre, where the direction from blast to body has no
// length, then half way, the exact edge and a point outside.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionOnBodies,
    ::testing::Values(ExplosionCase{"Centre", Vec3(0.0f), 0.0f, ForceMode::Impulse},
                      ExplosionCase{"HalfRadius", Vec3(10, 0, 0), 0.0f, ForceMode::Impulse},
                      ExplosionCase{"Radius", Vec3(0, 0, 20), 0.0f, ForceMode::Impulse},
                      ExplosionCase{"Beyond", Vec3(25, 0, 0), 0.0f, ForceMode::Impulse},
                      ExplosionCase{"UpwardsLifts", Vec3(10, 0, 0), 20.0f, ForceMode::Impulse},
                      ExplosionCase{"ForceModeSpreadsOverStep", Vec3(10, 0, 0), 0.3f,
                                    ForceMode::Force}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsBody, MovingByHandTeleportsAndKeepsVelocity) {
    PhysicsWorld world;
    auto box = makeBox(world, Vec3(0, 5, 0), Vec3(1));
    box.body->setUseGravity(false);
    box.body->setVelocity(Vec3(1, 0, 0));
    const Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    box.body->setObjectPose(Pose{Vec3(100, 5, 0), turned});
    EXPECT_EQ(box.body->objectPose().position, Vec3(100, 5, 0));
    world.step(kStep);
    // One step at 1 m/s adds 0.02 m. The jump of 100 m must not turn into velocity, and the
    // quarter turn must not swing the velocity round, since it is held in world axes.
    EXPECT_NEAR(box.body->objectPose().position.x, 100.0f + kStep, 1e-4f);
    EXPECT_NEAR(glm::dot(box.body->objectPose().rotation, turned), 1.0f, 1e-5f);
}

TEST(PhysicsBody, DragSlowsMotion) {
    PhysicsWorld world;
    auto box = makeBox(world, Vec3(0, 5, 0), Vec3(1));
    box.body->setUseGravity(false);
    box.body->setDrag(1.0f);
    box.body->setAngularDrag(2.0f);
    box.body->setVelocity(Vec3(10, 0, 0));
    box.body->setAngularVelocity(Vec3(0, 4, 0));
    world.step(kStep);
    // Pins the linear form 1 - drag * step: 10 * 0.98 = 9.8 and 4 * 0.96 = 3.84. Exponential decay
    // would give about 9.802 and 3.843, both outside the tolerances.
    EXPECT_NEAR(box.body->velocity().x, 10.0f * (1.0f - kStep), 1e-4f);
    EXPECT_NEAR(box.body->angularVelocity().y, 4.0f * (1.0f - 2.0f * kStep), 1e-3f);
}

TEST(PhysicsBody, CentreOfMassFollowsCollidersUnlessSet) {
    PhysicsWorld world;
    PhysicsBody& body = world.createBody(Pose{Vec3(0, 10, 0), Quat(1, 0, 0, 0)});
    PhysicsCollider& big = makeCollider(world, BoxShape{Vec3(2)}, Vec3(0, 10, 0));
    PhysicsCollider& small = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 10, 0));
    world.attachCollider(big, &body, Pose{Vec3(0, 0, 0), Quat(1, 0, 0, 0)});
    // The attach pose is in the body's space, so the small box ends up 9 m along X although it was
    // created at the body's position.
    world.attachCollider(small, &body, Pose{Vec3(9, 0, 0), Quat(1, 0, 0, 0)});
    // Volumes 8 and 1: the centre lies a ninth of the way to the small box.
    EXPECT_NEAR(body.centreOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.worldCentreOfMass().x, 1.0f, 1e-5f);
    // Moving the centre of mass must leave the object's origin where it was; only the point the
    // body turns about changes.
    EXPECT_EQ(body.objectPose().position, Vec3(0, 10, 0));
    // The given centre is local too: (0, 10, 0) plus (0, -1, 0) gives the world point (0, 9, 0).
    // It replaces the computed one until it is reset.
    body.setCentreOfMass(Vec3(0, -1, 0));
    EXPECT_EQ(body.worldCentreOfMass(), Vec3(0, 9, 0));
    EXPECT_EQ(body.objectPose().position, Vec3(0, 10, 0));
    body.resetCentreOfMass();
    EXPECT_NEAR(body.centreOfMass().x, 1.0f, 1e-5f);
}

TEST(PhysicsBody, DestroyingABodyLeavesItsCollidersStatic) {
    PhysicsWorld world;
    auto box = makeBox(world, Vec3(0, 2, 0), Vec3(1));
    world.destroyBody(*box.body);
    // The collider outlives its body, so this reference stays usable, while box.body must not be
    // used after the destroy.
    EXPECT_EQ(box.collider->body(), nullptr);
    EXPECT_TRUE(box.collider->isInWorld());
    auto ball = test::makeBall(world, Vec3(0, 4, 0), 0.5f);
    run(world, 150);
    // The box's top is at 2.5, and the ball's radius adds 0.5. There is no ground here, so a box
    // that still fell would take the ball's support with it.
    EXPECT_NEAR(ball.body->objectPose().position.y, 3.0f, 0.03f);
}

} // namespace
} // namespace tw
