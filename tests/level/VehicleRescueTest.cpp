/*
 * Puts the player's vehicle into trouble in the real level scene and checks when and where it is
 * recovered. The cases cover driving at the map's edge, being dropped off or under the map, lying
 * overturned and being stuck under throttle. Timed cases look just before and just after the
 * moment a rescue is due, so the waits bracket the delay and have to change along with it. Helpers
 * read the vehicle and terrain through global instances, so a scene must be loaded and stepped
 * before they are used.
 */
#include "level/VehicleRescue.h"

#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPointController.h"
#include "level/LevelRun.h"
#include "level/LevelTerrain.h"
#include "level/PlayerVehicleManager.h"
#include "level/TerrainShape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tw {
namespace {

kits::CarController& car() {
    return *PlayerVehicleManager::instance->playerVehicle();
}

float ground(const Vec3& at) {
    return LevelTerrain::instance->heightAt(at.x, at.z);
}

// Metres inside the map's border (its ridge's foot); negative beyond the edge.
float insideBorder(const Vec3& at) {
    const LevelTerrain& terrain = *LevelTerrain::instance;
    // Distance from the grid's edge less the border's width, so 0 is the ridge's foot. A vehicle
    // on the ridge is negative here while still on the map.
    return level::distanceInside(terrain.grid(), at.x, at.z) - terrain.borderWidth;
}

float headingDegrees(const Vec3& forward) {
    // Measured from +Z towards +X, like the yaw given to teleportPlayer: +X is 90 and -X is -90.
    // The result lies between -180 and 180, so it jumps at -Z.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Not parameterised itself, so plain tests and the parameterised suites below can share its reset.
// The scenes are local to the test bodies and are gone by the time TearDown runs.
class VehicleRescueTest : public testing::Test {
protected:
    void TearDown() override { test::resetGameState(); }
};

struct EdgeRun {
    const char* vehicle;
    int level; // a level that gives that vehicle
    Vec2 from; // 80 m inside the border
    // 270 heads along -X and 180 along -Z, so the start's distance to the border is measured along
    // that axis.
    float yaw; // straight at it
};

class DriveOffTheEdge : public VehicleRescueTest, public testing::WithParamInterface<EdgeRun> {};

// Full throttle at the edge ends against the border: the vehicle never leaves the map, so it
// never needs putting back, and never falls.
TEST_P(DriveOffTheEdge, StopsAtTheBorder) {
    test::GameScene scene(GetParam().level);
    ASSERT_TRUE(scene.loaded());
    // The woods on the way to the border would stop the run short of it.
    SceneObject* woods = scene.engine().find("Terrain/SceneryColliders");
    ASSERT_NE(woods, nullptr);
    woods->setActive(false);
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().step();
    const Vec2 from = GetParam().from;
    ASSERT_TRUE(
        level::teleportPlayer(scene.engine(), Vec3(from.x, 0, from.y), true, GetParam().yaw));
    // Guards the table: if the map or its border changes size, the start points fail here rather
    // than giving a misleading run.
    ASSERT_NEAR(insideBorder(car().transform().position()), 80.0f, 1.0f);
    // Pressed once and not released, so the throttle stays on through the whole loop.
    scene.harness().pressKey("up");
    float closest = 1e9f;
    int stepsOutside = 0;
    for (int step = 0; step < 40 * 50; ++step) {
        scene.harness().step();
        const Vec3 at = car().transform().position();
        closest = std::min(closest, insideBorder(at));
        // Outside means past the grid's edge or more than 2 m under the terrain. It is checked
        // after each step, so a vehicle that left and was put back would still be counted.
        const bool out = level::distanceInside(LevelTerrain::instance->grid(), at.x, at.z) < 0.0f ||
                         at.y < ground(at) - 2.0f;
        stepsOutside += out ? 1 : 0;
    }
    const Vec3 end = car().transform().position();
    // Without this a vehicle that stayed where it started would pass the checks that follow.
    EXPECT_LT(closest, 10.0f) << "never got near the border";
    EXPECT_EQ(stepsOutside, 0) << GetParam().vehicle;
    EXPECT_GT(level::distanceInside(LevelTerrain::instance->grid(), end.x, end.z), 0.0f);
    EXPECT_GT(end.y, ground(end) - 2.0f);
    EXPECT_LT(end.y, ground(end) + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, DriveOffTheEdge,
                         testing::Values(EdgeRun{"PlainTruck", 1, Vec2(-964.0f, -760.0f), 270.0f},
                                         EdgeRun{"PickUpTruck", 2, Vec2(-964.0f, -360.0f), 270.0f},
                                         EdgeRun{"Tank", 3, Vec2(-570.0f, -764.0f), 180.0f},
                                         EdgeRun{"ModelTruck", 5, Vec2(230.0f, -764.0f), 180.0f}),
                         [](const testing::TestParamInfo<EdgeRun>& c) {
                             return std::string(c.param.vehicle);
                         });

struct Lost {
    const char* name;
    Vec3 offset;         // from the start, where the vehicle is dropped
    bool underTheGround; // `offset.y` is below the ground there rather than above
    bool resetPoint;     // a reset checkpoint has been passed
};

class PutBack : public VehicleRescueTest, public testing::WithParamInterface<Lost> {};

// The run is not started here, so the rescue has to work before the start is pressed as well.
TEST_P(PutBack, WithinASecondAtTheResetPointOrTheStart) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    const Vec3 start = car().transform().position();
    Vec3 expected = start;
    if (GetParam().resetPoint) {
        SceneObject& point = scene.engine().createObject("ResetHere");
        point.transform().setPosition(start + Vec3(0.0f, 0.0f, 30.0f));
        // Set directly, as if a reset checkpoint had been passed, which saves driving there. The
        // vehicle is then expected 3 m above the point instead of at the start.
        CheckPointController::instance->resetPoint = point;
        expected = point.transform().position() + Vec3(0.0f, 3.0f, 0.0f);
    }
    Vec3 drop = start + GetParam().offset;
    if (GetParam().underTheGround) {
        // Only x and z of the drop count for the ground height, so the first y is simply replaced:
        // an offset of -10 gives 10 m under the terrain at that spot.
        drop.y = ground(drop) + GetParam().offset.y;
    }
    car().transform().setPosition(drop);
    scene.harness().runFor(0.9);
    // Still away after 0.9 s and back by 1.05 s, which pins the delay to about a second. The 5 m
    // margin works because the drops are over 20 m from the place expected.
    EXPECT_GT(glm::length(car().transform().position() - expected), 5.0f) << "too early";
    scene.harness().runFor(0.15);
    EXPECT_LT(glm::length(car().transform().position() - expected), 1.0f);
    scene.harness().runFor(2.0);
    // Looser than the check before it, since the vehicle has had two seconds to fall and roll on
    // its wheels.
    EXPECT_LT(glm::length(car().transform().position() - expected), 5.0f) << "settled there";
}

// The drop 20 m along both X and Z is about 28 m from the start and 22 m from the reset point, so
// it can't be mistaken for either.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutBack,
    testing::Values(Lost{"BeyondTheEdge", Vec3(-200.0f, 50.0f, 0.0f), false, false},
                    Lost{"UnderTheGround", Vec3(20.0f, -10.0f, 20.0f), true, false},
                    Lost{"UnderTheGroundAfterAResetPoint", Vec3(20.0f, -10.0f, 20.0f), true, true}),
    [](const testing::TestParamInfo<Lost>& c) { return std::string(c.param.name); });

struct Overturned {
    const char* name;
    float rollDegrees;
    // Held there: the vehicles' low centres of mass roll them off their sides by themselves.
    bool held;
};

class Righting : public VehicleRescueTest, public testing::WithParamInterface<Overturned> {};

TEST_P(Righting, AfterThreeSecondsWhereItLiesWithItsHeadingKept) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    // Raised half a metre to give the turned body some room above the ground.
    const Vec3 at = car().transform().position() + Vec3(0.0f, 0.5f, 0.0f);
    const float heading = headingDegrees(car().transform().forward());
    car().transform().setPositionAndRotation(
        at, quatFromEuler(Vec3(0.0f, heading, GetParam().rollDegrees)));
    // A kinematic body ignores forces, so in the held case righting has to place the vehicle;
    // pushing it over would not work.
    car().rigidbody()->setKinematic(GetParam().held);
    scene.harness().runFor(2.5);
    // The up vector's y is the cosine of the tilt: 0 on the side, -1 on the roof, 1 upright. Below
    // 0.35 is still overturned; above 0.95 is within about 18 degrees of level.
    EXPECT_LT(car().transform().up().y, 0.35f) << "righted too early";
    scene.harness().runFor(1.0);
    EXPECT_GT(car().transform().up().y, 0.95f);
    EXPECT_NEAR(headingDegrees(car().transform().forward()), heading, 5.0f);
    const Vec3 now = car().transform().position();
    // Height is left out, because righting may lift the vehicle; only its place on the map has to
    // be kept.
    EXPECT_LT(glm::length(Vec2(now.x, now.z) - Vec2(at.x, at.z)), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Righting,
                         testing::Values(Overturned{"OnItsSide", 90.0f, true},
                                         Overturned{"OnItsRoof", 180.0f, false}),
                         [](const testing::TestParamInfo<Overturned>& c) {
                             return std::string(c.param.name);
                         });

// The rescue adds to the reset button and leaves its rule alone: before the first reset
// checkpoint a reset does nothing.
TEST_F(VehicleRescueTest, AResetWithoutAResetPointStillDoesNothing) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    const Vec3 start = car().transform().position();
    // Moved about 22 m from the start first, so that a reset which wrongly went back to the start
    // would show as a change of position.
    ASSERT_TRUE(level::teleportPlayer(scene.engine(), start + Vec3(10.0f, 0.0f, 20.0f), true,
                                      std::nullopt));
    // Held still, so that only a reset could move it.
    car().rigidbody()->setKinematic(true);
    const Vec3 before = car().transform().position();
    // The precondition of the test: with a reset point set, ResetCar would have somewhere to go.
    ASSERT_FALSE(CheckPointController::instance->resetPoint);
    PlayerVehicleManager::instance->ResetCar();
    scene.harness().runFor(0.5);
    EXPECT_TRUE(test::near(car().transform().position(), before));
}

TEST_F(VehicleRescueTest, AStuckVehicleShowsTheHintUntilItMoves) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().step();
    const auto* rescue = scene.engine().findObjectOfType<VehicleRescue>();
    ASSERT_NE(rescue, nullptr);
    SceneObject* hint = rescue->stuckHint.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->name(), "StuckHint");
    // Held where it is: the throttle gets it nowhere.
    car().rigidbody()->setKinematic(true);
    scene.harness().pressKey("up");
    scene.harness().runFor(9.5);
    // Hidden after 9.5 s of throttle without progress and shown by 10.2 s, so the hint is due at
    // about ten seconds.
    EXPECT_FALSE(hint->activeSelf());
    scene.harness().runFor(0.7);
    EXPECT_TRUE(hint->activeSelf());
    // The throttle is still down, so once released the vehicle drives off by itself, and that
    // movement has to hide the hint within five seconds.
    car().rigidbody()->setKinematic(false);
    scene.harness().runFor(5.0);
    EXPECT_FALSE(hint->activeSelf());
}

} // namespace
} // namespace tw
