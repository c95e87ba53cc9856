/*
 * Moves the player's vehicle around a running level 1 and checks where it lands, which way it
 * faces and what the run makes of the jump. The fixture starts the run and lets it go for a
 * second, so that a vehicle exists before a test teleports it. The last test builds its own scene,
 * because it needs the moment before that.
 */
#include "LevelTestScene.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPoint.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelRun.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The scene is a member, so it outlives TearDown: the process-wide state is reset while the scene
// still exists.
class TeleportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene_.loaded());
        ASSERT_TRUE(level::pressStart(scene_.engine()));
        scene_.harness().runFor(1.0);
        ASSERT_NE(car(), nullptr);
    }
    void TearDown() override { test::resetGameState(); }

    static kits::CarController* car() { return PlayerVehicleManager::instance->playerVehicle(); }
    // Route point `index` of level 1 on the ground plane.
    static Vec2 routePoint(int index) {
        // The points are map coordinates, so a point's y is world Z. An index past the end throws
        // through `at` instead of reading stray memory.
        const LevelRoute& route = *LevelsManager::current()->object().getComponent<LevelRoute>();
        return route.points.at(static_cast<std::size_t>(index));
    }

    test::GameScene scene_{1};
};

TEST_F(TeleportTest, OnTheGroundAtRestFacingTheHeading) {
    // Gives the jump a speed to cancel; a vehicle already at rest would pass the velocity check
    // below anyway.
    car()->rigidbody()->setVelocity(Vec3(0.0f, 0.0f, 12.0f));
    const double driven = level::distanceTravelled(scene_.engine());
    const Vec2 at = routePoint(6);
    // With the ground flag set the height of 500 has to be ignored, and the vehicle put 1 m above
    // the terrain.
    ASSERT_TRUE(level::teleportPlayer(scene_.engine(), Vec3(at.x, 500.0f, at.y), true, 90.0f));
    const float ground = LevelTerrain::instance->heightAt(at.x, at.y);
    // The collider's triangles and the height grid differ by a few centimetres.
    EXPECT_TRUE(test::near(car()->transform().position(), Vec3(at.x, ground + 1.0f, at.y), 0.05f));
    // Yaw 90 looks along world +X.
    EXPECT_TRUE(test::near(car()->transform().forward(), Vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(test::near(car()->rigidbody()->velocity(), Vec3(0.0f)));
    scene_.harness().runFor(2.0);
    // It settles where it was put; the jump is not distance driven.
    const Vec3 settled = car()->transform().position();
    EXPECT_LT(glm::length(Vec2(settled.x, settled.z) - at), 0.5f);
    EXPECT_LT(level::distanceTravelled(scene_.engine()) - driven, 1.0);
}

TEST_F(TeleportTest, AGivenHeightIsKeptAndNoHeadingKeepsTheVehicles) {
    const Vec3 before = car()->transform().forward();
    ASSERT_TRUE(
        level::teleportPlayer(scene_.engine(), Vec3(10.0f, 123.0f, -20.0f), false, std::nullopt));
    EXPECT_TRUE(test::near(car()->transform().position(), Vec3(10.0f, 123.0f, -20.0f)));
    // Only the heading is kept, so the old direction is flattened to the ground plane and
    // normalised before the comparison.
    EXPECT_TRUE(test::near(car()->transform().forward(),
                           glm::normalize(Vec3(before.x, 0.0f, before.z)), 1e-2f));
}

TEST_F(TeleportTest, LandingOnTheFinishDoesNotPassTheCheckpoints) {
    CheckPoint* finish = nullptr;
    for (CheckPoint* c : scene_.engine().findObjectsOfType<CheckPoint>()) {
        finish = c->isFinishPoint ? c : finish;
    }
    ASSERT_NE(finish, nullptr);
    const Vec3 at = finish->transform().position();
    ASSERT_TRUE(level::teleportPlayer(scene_.engine(), at, true, 0.0f));
    scene_.harness().runFor(3.0);
    // The finish alone must not end the run: three seconds on it, with the earlier checkpoints
    // unpassed, show no result.
    EXPECT_FALSE(level::readRunResult(scene_.engine()).resultShown);
}

TEST(Teleport, WithoutAVehicleItFails) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    // Before the first frame the vehicle has not been placed yet.
    EXPECT_FALSE(level::teleportPlayer(scene.engine(), Vec3(0.0f), true, 0.0f));
    test::resetGameState();
}

} // namespace
} // namespace tw
