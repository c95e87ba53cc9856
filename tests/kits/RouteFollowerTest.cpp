#include "kits/vehicle/RouteFollower.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::kits {
namespace {

constexpr float kStep = 0.02f;
constexpr float kKmh = 3.6f;

Route square(float side = 60.0f) {
    return Route({{{0, 0, 0}}, {{0, 0, side}}, {{side, 0, side}}, {{side, 0, 0}}}, true);
}

// A car reduced to a bicycle: it accelerates and brakes at fixed rates and turns with its
// front wheel, so the driver's logic can be checked without any physics.
struct BicycleCar {
    Vec3 position{0.0f};
    float heading = 0.0f; // radians from +Z towards +X
    float speed = 0.0f;   // m/s, signed
    float wheelBase = 3.0f;
    float maxSteer = 35.0f;

    Quat rotation() const { return glm::angleAxis(heading, kUp); }
    Vec3 velocity() const { return rotation() * kForward * speed; }
    void step(const VehicleInputs& in, float dt) {
        const float accel = in.throttle * 4.0f - in.brake * 7.0f * (speed > 0.0f ? 1.0f : 0.0f) -
                            (in.brake > 0.0f && speed <= 0.1f ? 2.0f : 0.0f);
        speed += accel * dt;
        if (in.handbrake > 0.0f) {
            speed = moveTowards(speed, 0.0f, 5.0f * in.handbrake * dt);
        }
        const float steer = glm::radians(in.steer * maxSteer);
        heading += speed * std::tan(steer) / wheelBase * dt;
        position += velocity() * dt;
    }
};

TEST(RouteFollowerPlan, BrakesInTimeForACorner) {
    const Route route = square();
    const DriverTuning tuning;
    const float corner = route.cornerSpeed(1, tuning.lateralAccel);
    const float atCorner = 60.0f;
    float previous = 1e9f;
    // Wanted speed falls steadily towards the corner and reaches the corner speed there.
    for (float along = 10.0f; along <= atCorner; along += 5.0f) {
        const float wanted = RouteFollower{}.plannedSpeed(route, tuning, along);
        EXPECT_LE(wanted, previous + 1e-3f) << along;
        previous = wanted;
        // Never more than braking at the planned rate can lose before the corner.
        const float v = corner / kKmh;
        const float allowed =
            std::sqrt(v * v + 2.0f * tuning.brakeDecel * (atCorner - along)) * kKmh;
        EXPECT_LE(wanted, allowed + 0.01f) << along;
    }
    EXPECT_NEAR(RouteFollower{}.plannedSpeed(route, tuning, atCorner - 0.01f), corner, 0.5f);
    EXPECT_LE(RouteFollower{}.plannedSpeed(route, tuning, 0.0f), tuning.maxSpeed);
}

TEST(RouteFollowerPlan, KeepsToSegmentLimits) {
    const Route route({{{0, 0, 0}, 25.0f}, {{0, 0, 200}}, {{0, 0, 400}}, {{0, 0, 600}}}, false);
    DriverTuning tuning;
    EXPECT_FLOAT_EQ(RouteFollower{}.plannedSpeed(route, tuning, 50.0f), 25.0f);
    EXPECT_FLOAT_EQ(RouteFollower{}.plannedSpeed(route, tuning, 300.0f), tuning.maxSpeed);
}

TEST(RouteFollowerDriving, LapsASquareInsideTheLane) {
    const Route route = square();
    DriverTuning tuning;
    tuning.maxSpeed = 60.0f;
    RouteFollower driver;
    BicycleCar car;
    float worst = 0.0f;
    float topSpeed = 0.0f;
    float t = 0.0f;
    for (; t < 120.0f && driver.laps() < 2; t += kStep) {
        const VehicleInputs in =
            driver.update(route, tuning, car.position, car.rotation(), car.velocity(), kStep);
        car.step(in, kStep);
        worst = std::max(worst, std::abs(driver.lastProjection().lateral));
        topSpeed = std::max(topSpeed, car.speed * kKmh);
    }
    EXPECT_EQ(driver.laps(), 2);
    EXPECT_LT(t, 60.0f);
    EXPECT_LT(worst, 4.0f);
    EXPECT_LE(topSpeed, tuning.maxSpeed + 2.0f);
    EXPECT_FALSE(driver.recovering());
}

TEST(RouteFollowerDriving, StopsAndHoldsAtTheEndOfAnOpenRoute) {
    const Route route({{{0, 0, 0}}, {{0, 0, 80}}}, false);
    DriverTuning tuning;
    RouteFollower driver;
    BicycleCar car;
    VehicleInputs in;
    for (float t = 0.0f; t < 40.0f; t += kStep) {
        in = driver.update(route, tuning, car.position, car.rotation(), car.velocity(), kStep);
        car.step(in, kStep);
    }
    EXPECT_TRUE(driver.arrived());
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 0.0f); // held by the hand brake, so the gearbox does not reverse
    EXPECT_NEAR(car.speed, 0.0f, 0.01f);
    EXPECT_NEAR(car.position.z, 80.0f, tuning.arriveDistance + 8.0f);
}

TEST(RouteFollowerRecovery, BacksOffWhenStuckThenDrivesOn) {
    const Route route = square();
    DriverTuning tuning;
    RouteFollower driver;
    // A car against a wall: whatever it asks for, it does not move. Aim it slightly right.
    const Quat rotation = glm::angleAxis(0.3f, kUp);
    VehicleInputs in;
    float t = 0.0f;
    for (; t < 10.0f && !driver.recovering(); t += kStep) {
        in = driver.update(route, tuning, Vec3(0.0f), rotation, Vec3(0.0f), kStep);
    }
    ASSERT_TRUE(driver.recovering());
    EXPECT_NEAR(t, tuning.stuckTime, 0.1f);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f); // at a standstill the brake pedal backs the car up
    // The line lies to the left of the nose, so it backs up steering right.
    EXPECT_EQ(in.steer, 1.0f);
    for (float r = 0.0f; r < tuning.reverseTime + kStep; r += kStep) {
        in = driver.update(route, tuning, Vec3(0.0f), rotation, Vec3(0.0f), kStep);
    }
    EXPECT_FALSE(driver.recovering());
    EXPECT_GT(in.throttle, 0.0f);
}

TEST(RouteFollowerRecovery, TurnsRoundWhenFacingAway) {
    const Route route = square();
    DriverTuning tuning;
    RouteFollower driver;
    BicycleCar car;
    car.position = Vec3(0, 0, 10);
    car.heading = 3.1f; // nose towards -Z, the line runs +Z
    for (float t = 0.0f; t < 20.0f; t += kStep) {
        car.step(driver.update(route, tuning, car.position, car.rotation(), car.velocity(), kStep),
                 kStep);
    }
    // Facing along the line again and well on its way.
    EXPECT_GT(glm::dot(car.rotation() * kForward, kForward), 0.0f);
    EXPECT_GT(driver.lastProjection().along, 30.0f);
}

TEST(RouteFollowerEdges, EmptyRouteHoldsTheCar) {
    RouteFollower driver;
    const VehicleInputs in =
        driver.update(Route{}, DriverTuning{}, Vec3(0.0f), Quat(1, 0, 0, 0), Vec3(0.0f), kStep);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
}

} // namespace
} // namespace tw::kits
