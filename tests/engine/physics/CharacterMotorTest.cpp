/*
 * Moves a character through small scenes of static boxes and a loose crate, then checks where it
 * ends up, what move reports and whether it counts as grounded. The fixture builds the ground and
 * one figure, and each test adds its own obstacles before moving it. The figure travels only by
 * the motion handed to move, so the tests include a small downward part to keep it in touch with
 * the floor.
 */
#include "engine/physics/CharacterMotor.h"

#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::kStep;
using test::makeBox;
using test::makeCollider;
using test::makeGround;

class Walking : public ::testing::Test {
protected:
    Walking() {
        makeGround(world);
        CharacterSettings s;
        s.radius = 0.3f;
        s.height = 1.8f;
        // Half the height, so the capsule's lowest point lies at position() and a figure standing
        // on the ground has y near 0.
        s.centre = Vec3(0, 0.9f, 0);
        s.slopeLimit = 45.0f;
        s.stepOffset = 0.3f;
        figure = &world.createCharacter(Vec3(0, 0.05f, 0), 0);
        figure->setSettings(s);
    }

    // Walks towards `target` at 1.5 units a second with a light downward pull, as a soldier does.
    bool walkTo(const Vec3& target, int maxSteps = 2000) {
        for (int i = 0; i < maxSteps; ++i) {
            Vec3 offset = target - figure->position();
            // Height is ignored, so a target given at y 0 can be reached on top of a deck. The
            // length check that follows also keeps normalize away from a zero vector.
            offset.y = 0.0f;
            if (glm::length(offset) < 0.1f) {
                return true;
            }
            Vec3 motion = glm::normalize(offset);
            motion.y += kStep * -20.0f;
            figure->move(motion * kStep * 1.5f);
        }
        return false;
    }

    PhysicsWorld world;
    CharacterMotor* figure = nullptr;
};

TEST_F(Walking, StandsOnTheGround) {
    // The 0.1 drop is more than the 0.05 gap the figure starts with, so it must meet the ground.
    EXPECT_EQ(figure->move(Vec3(0, -0.1f, 0)) & CharacterMotor::Below, CharacterMotor::Below);
    EXPECT_TRUE(figure->isGrounded());
    EXPECT_NEAR(figure->position().y, 0.0f, 0.03f);
}

TEST_F(Walking, ClimbsAStepAndASlopeToItsTarget) {
    // A 0.2 step onto a platform at z 3..6, then a 20 degree ramp up to a deck at height 2.
    makeCollider(world, BoxShape{Vec3(4, 0.2f, 3)}, Vec3(0, 0.1f, 4.5f));
    // The ramp climbs from the platform top at 0.2 to the deck top at 2.0. At 20 degrees a rise of
    // 1.8 needs 1.8 / tan 20 = 4.95 along the floor and 4.95 / cos 20 = 5.26 along the slope.
    const float rise = 1.8f;
    const float length = rise / std::tan(glm::radians(20.0f));
    const Quat tilt = glm::angleAxis(glm::radians(-20.0f), Vec3(1, 0, 0));
    const float run = length / std::cos(glm::radians(20.0f));
    // The centre is the midpoint of the ramp's upper face, moved half the 0.2 thickness down along
    // the tilted normal, so that the face itself meets both edges flush.
    makeCollider(world, BoxShape{Vec3(4, 0.2f, run)},
                 Vec3(0, 0.2f + rise / 2.0f, 6.0f + length / 2.0f) + tilt * Vec3(0, -0.1f, 0),
                 false, 0, tilt);
    const float deckStart = 6.0f + length;
    makeCollider(world, BoxShape{Vec3(4, 0.2f, 4)}, Vec3(0, 2.0f - 0.1f, deckStart + 2.0f));

    ASSERT_TRUE(walkTo(Vec3(0, 0, deckStart + 1.5f)));
    EXPECT_NEAR(figure->position().y, 2.0f, 0.05f);
    EXPECT_TRUE(figure->isGrounded());
}

TEST_F(Walking, WallStopsItAndIsReportedAtTheSides) {
    makeCollider(world, BoxShape{Vec3(4, 3, 0.5f)}, Vec3(0, 1.5f, 3));
    int flags = 0;
    for (int i = 0; i < 200; ++i) {
        // Flags are gathered over all steps, as the walk begins in the open. Its 200 steps of 0.05
        // would cover 10 units, far past the wall at 3.
        flags |= figure->move(Vec3(0, -0.01f, 0.05f));
    }
    EXPECT_NE(flags & CharacterMotor::Sides, 0);
    // Wall centre less half its thickness less the figure's radius: 2.45.
    EXPECT_NEAR(figure->position().z, 3.0f - 0.25f - 0.3f, 0.05f);
    // Along the wall it still slides sideways.
    const float x = figure->position().x;
    figure->move(Vec3(0.5f, -0.01f, 0.5f));
    EXPECT_NEAR(figure->position().x - x, 0.5f, 0.02f);
}

TEST_F(Walking, DoesNotClimbTooSteepASlope) {
    // 60 degrees is beyond the slopeLimit of 45 set in the fixture.
    const Quat tilt = glm::angleAxis(glm::radians(-60.0f), Vec3(1, 0, 0));
    makeCollider(world, BoxShape{Vec3(4, 0.2f, 10)}, Vec3(0, 0, 6), false, 0, tilt);
    EXPECT_FALSE(walkTo(Vec3(0, 0, 12), 400));
    EXPECT_LT(figure->position().y, 0.5f);
}

TEST_F(Walking, StopsAtBodiesWithoutPushingThem) {
    auto crate = makeBox(world, Vec3(0, 0.5f, 2), Vec3(1), 5.0f);
    // Lets the crate settle first, so that its own settling is not mistaken for a push.
    test::run(world, 50);
    const Vec3 before = crate.body->objectPose().position;
    for (int i = 0; i < 100; ++i) {
        figure->move(Vec3(0, -0.01f, 0.05f));
        world.step(kStep);
    }
    EXPECT_LT(glm::length(crate.body->objectPose().position - before), 0.01f);
    EXPECT_NEAR(figure->position().z, 2.0f - 0.5f - 0.3f, 0.05f);
}

TEST_F(Walking, WalksOffALedgeAndFalls) {
    makeCollider(world, BoxShape{Vec3(4, 2, 4)}, Vec3(0, 1, 0));
    figure->setPosition(Vec3(0, 2.0f, 0));
    figure->move(Vec3(0, -0.05f, 0));
    ASSERT_TRUE(figure->isGrounded());
    // The box ends at z 2, so this move leaves the figure over empty space; it must drop by about
    // the 0.05 asked for and not snap to the ground.
    figure->move(Vec3(0, -0.05f, 3.0f));
    EXPECT_FALSE(figure->isGrounded());
    EXPECT_GT(figure->position().y, 1.5f);
}

} // namespace
} // namespace tw
