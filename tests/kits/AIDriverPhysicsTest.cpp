/*
 * Simulates a truck that a route follower drives around a closed loop over uneven terrain. Each
 * step reads the body's pose, asks the follower for inputs, feeds them to the vehicle dynamics and
 * then advances the world. Along the way it keeps the largest sideways offset and the strongest
 * tilt, which the test compares with its limits.
 */
#include "VehicleRig.h"
#include "kits/vehicle/RouteFollower.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::kits {
namespace {

using test::kStep;

float hills(float x, float z) {
    return 1.2f * std::sin(0.12f * x) * std::cos(0.09f * z) + 0.15f * std::sin(0.9f * x + 0.7f * z);
}

// An octagon of about 90 x 60 m, its points on the terrain.
Route octagon() {
    const std::vector<Vec2> corners{{0, 0},   {0, 30}, {15, 45},  {45, 45},
                                    {60, 30}, {60, 0}, {45, -15}, {15, -15}};
    std::vector<RoutePoint> points;
    for (const Vec2& c : corners) {
        // Moves the loop 30 m along x to centre it there, so corner (0, 0) becomes x -30. The
        // height is sampled at the moved position, or the point would miss the terrain.
        points.push_back({Vec3(c.x - 30.0f, hills(c.x - 30.0f, c.y) + 0.5f, c.y)});
    }
    return Route(points, true);
}

struct DriveResult {
    int laps = 0;
    float seconds = 0.0f;
    float worstLateral = 0.0f;
    // Starts at the y of an upright unit vector, so tilting can only lower it.
    float lowestUp = 1.0f;
};

DriveResult lap(const test::RigSpec& colliderSpec, const DriverTuning& tuning, int laps,
                float limit) {
    PhysicsWorld world;
    test::terrain(world, 300.0f, 151, hills);
    const Route route = octagon();
    const Vec3 start = route.points().front().position + Vec3(0.0f, 1.5f, 0.0f);
    test::Rig rig(world, colliderSpec, start);
    RouteFollower driver;
    DriveResult r;
    for (r.seconds = 0.0f; r.seconds < limit && driver.laps() < laps; r.seconds += kStep) {
        const Pose pose = rig.body().objectPose();
        const VehicleInputs in = driver.update(route, tuning, pose.position, pose.rotation,
                                               rig.body().velocity(), kStep);
        rig.dynamics().step(in, handlingPreset(0), kStep);
        world.step(kStep);
        // Leaves out the first second, when the rig has just been dropped above the first point.
        if (r.seconds > 1.0f) {
            r.worstLateral = std::max(r.worstLateral, std::abs(driver.lastProjection().lateral));
        }
        r.lowestUp = std::min(r.lowestUp, rig.up().y);
    }
    r.laps = driver.laps();
    return r;
}

TEST(AIDriverOnTerrain, LapsAClosedRouteOverHillsInsideTheLane) {
    DriverTuning tuning;
    tuning.maxSpeed = 70.0f;
    const DriveResult r = lap(test::testTruck(), tuning, 2, 90.0f);
    EXPECT_EQ(r.laps, 2) << r.seconds << " s, lateral " << r.worstLateral << ", up " << r.lowestUp;
    // Two laps of about 500 m at a planned 40 to 70 km/h.
    EXPECT_LT(r.seconds, 60.0f);
    EXPECT_LT(r.worstLateral, 3.0f);
    EXPECT_GT(r.lowestUp, 0.8f);
}

} // namespace
} // namespace tw::kits
