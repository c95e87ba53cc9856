/*
 * Drives simulated vehicles with scripted inputs and compares speed, distance, heading and tilt
 * with broad physical limits. A test builds a world with ground, puts a rig on it and calls
 * simulate(), whose first callback supplies the inputs and whose second watches the outcome and
 * may end the run. The limits are ranges because the results come out of the suspension and tyre
 * simulation, while values such as the reported brake are compared exactly. Later tests cover
 * slopes, rough ground and the handling presets.
 */
#include "VehicleRig.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

using test::kStep;
using test::Rig;
using test::simulate;

VehicleInputs throttle(float amount = 1.0f) {
    VehicleInputs in;
    in.throttle = amount;
    return in;
}

// The ground is laid when the fixture is built. The world belongs to the fixture and so outlives
// the rigs declared inside the tests, which point into it.
class FlatGround : public ::testing::Test {
protected:
    FlatGround() { test::flatGround(world); }

    // Settles the vehicle on its wheels, then drives at full throttle until `kmh`.
    float speedUpTo(Rig& rig, float kmh, float limitSeconds = 30.0f) {
        // The returned time starts after this second of settling, so the landing on the springs
        // does not count.
        simulate(
            world, rig, 1.0f, [](float) { return VehicleInputs{}; }, [](float) { return true; });
        // Stays at -1 if the speed is not reached within the limit, which is why callers assert a
        // result above zero before relying on it.
        float reached = -1.0f;
        simulate(
            world, rig, limitSeconds, [](float) { return throttle(); },
            [&](float t) {
                if (rig.dynamics().telemetry().speed >= kmh) {
                    reached = t;
                    return false;
                }
                return true;
            });
        return reached;
    }

    PhysicsWorld world;
};

TEST_F(FlatGround, AcceleratesThroughTheGearsAndHoldsItsTopSpeed) {
    Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
    const float toSixty = speedUpTo(rig, 60.0f);
    ASSERT_GT(toSixty, 0.0f) << "never reached 60 km/h";
    EXPECT_LT(toSixty, 15.0f);
    EXPECT_GT(rig.dynamics().telemetry().gear, 0);

    // Opposite extremes, so the first sample replaces both. Sampling starts 20 s into this second
    // run, when the vehicle should be at its steady speed; the band of 94 to 101 lies round the
    // 100 km/h set for the test truck.
    float low = 1e9f;
    float high = 0.0f;
    simulate(
        world, rig, 30.0f, [](float) { return throttle(); },
        [&](float t) {
            if (t > 20.0f) {
                low = std::min(low, rig.dynamics().telemetry().speed);
                high = std::max(high, rig.dynamics().telemetry().speed);
            }
            return true;
        });
    EXPECT_GT(low, 94.0f);
    EXPECT_LT(high, 101.0f);
    // Straight ahead all the way.
    EXPECT_LT(std::abs(rig.position().x), 0.005f * rig.position().z);
    EXPECT_NEAR(rig.headingDegrees(), 0.0f, 0.5f);
}

TEST_F(FlatGround, BrakesToRestFromSixtyInAShortDistance) {
    Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
    ASSERT_GT(speedUpTo(rig, 60.0f), 0.0f);
    const Vec3 start = rig.position();
    VehicleInputs brake;
    brake.brake = 1.0f;
    float stoppedAfter = -1.0f;
    float reported = 0.0f;
    simulate(
        world, rig, 10.0f, [&](float) { return brake; },
        [&](float t) {
            reported = std::max(reported, rig.dynamics().telemetry().brake);
            // The forward speed is signed, so a step that carries the vehicle past zero still
            // meets this condition. Ending here also keeps the reversing that a held brake leads
            // to out of the measured distance.
            if (rig.dynamics().telemetry().forwardSpeed < 0.5f) {
                stoppedAfter = t;
                return false;
            }
            return true;
        });
    ASSERT_GT(stoppedAfter, 0.0f);
    const float distance = glm::length(rig.position() - start);
    // 60 km/h is 16.7 m/s: at 0.6 g to 1 g that takes 14 to 24 m.
    EXPECT_GT(distance, 12.0f);
    EXPECT_LT(distance, 26.0f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
}

// One pedal has two meanings depending on the direction of travel: the brake at rest drives
// backwards, and the throttle while rolling backwards brakes.
TEST_F(FlatGround, HeldBrakeAtRestBacksUpAndThrottleBrakesIt) {
    Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
    VehicleInputs back;
    back.brake = 1.0f;
    simulate(
        world, rig, 4.0f, [&](float) { return back; }, [](float) { return true; });
    const VehicleTelemetry& tm = rig.dynamics().telemetry();
    EXPECT_TRUE(tm.reversing);
    EXPECT_LT(tm.forwardSpeed, -10.0f);
    EXPECT_GE(tm.forwardSpeed, -31.0f); // the reverse top speed
    EXPECT_EQ(tm.brake, 0.0f);          // driving backwards is not braking
    // Half a second is kept short so that the vehicle is still rolling backwards when the brake is
    // read.
    simulate(
        world, rig, 0.5f, [](float) { return throttle(); }, [](float) { return true; });
    EXPECT_GT(rig.dynamics().telemetry().brake, 0.0f); // the throttle now brakes
}

TEST_F(FlatGround, SteeringTurnsTheWayAsked) {
    for (float steer : {-1.0f, 1.0f}) {
        // A fresh world for each direction, so the second run starts from the same state as the
        // first.
        PhysicsWorld w;
        test::flatGround(w);
        Rig rig(w, test::testTruck(), Vec3(0, 1.2f, 0));
        VehicleInputs in = throttle(0.5f);
        in.steer = steer;
        simulate(
            w, rig, 4.0f, [&](float) { return in; }, [](float) { return true; });
        // Multiplying by the steering sign lets one range serve both directions: a heading of -90
        // with steer -1 gives 90. Headings wrap at 180, so a right turn of 200 degrees would read
        // -160 and fail here.
        EXPECT_GT(rig.headingDegrees() * steer, 45.0f) << steer;
        EXPECT_LT(rig.headingDegrees() * steer, 180.0f) << steer;
        EXPECT_GT(rig.up().y, 0.9f);
        EXPECT_FLOAT_EQ(rig.dynamics().telemetry().steer, steer);
    }
}

TEST_F(FlatGround, HoldKeepsTheVehicleBrakedWhateverTheInputs) {
    Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
    simulate(
        world, rig, 1.0f, [](float) { return VehicleInputs{}; }, [](float) { return true; });
    // Written out because simulate() has no way to pass the final argument, which holds the
    // vehicle. Full throttle is given throughout, and the brake must still read 1.
    for (float t = 0.0f; t < 3.0f; t += kStep) {
        rig.dynamics().step(throttle(), handlingPreset(0), kStep, true);
        world.step(kStep);
    }
    EXPECT_LT(rig.dynamics().telemetry().speed, 0.5f);
    EXPECT_EQ(rig.dynamics().telemetry().brake, 1.0f);
}

// Steering is given without throttle, so the turn has to come from the skid steering alone and the
// vehicle must stay near its starting point.
TEST_F(FlatGround, TrackedVehicleTurnsOnTheSpot) {
    test::RigSpec tank = test::testTruck();
    tank.mass = 8000.0f;
    tank.chassis = Vec3(3.0f, 1.2f, 5.5f);
    tank.track = 2.6f;
    tank.axles = {1.8f, 0.6f, -0.6f, -1.8f};
    tank.wheel.spring = 120000.0f;
    tank.wheel.damper = 14000.0f;
    tank.wheel.sidewaysFriction.stiffness = 0.6f;
    tank.tuning.skidSteer = true;
    tank.tuning.skidSteerTorque = 3000.0f;
    tank.tuning.turnTorque = 120000.0f;
    tank.tuning.maxTurnRate = 45.0f;
    Rig rig(world, tank, Vec3(0, 1.4f, 0));
    simulate(
        world, rig, 1.0f, [](float) { return VehicleInputs{}; }, [](float) { return true; });
    const Vec3 start = rig.position();
    VehicleInputs in;
    in.steer = 1.0f;
    float turned = 0.0f;
    float last = rig.headingDegrees();
    simulate(
        world, rig, 4.0f, [&](float) { return in; },
        [&](float) {
            float d = rig.headingDegrees() - last;
            // Undoes the wrap in the heading: from 179 to -179 the raw difference is -358, and
            // adding 360 gives the 2 degrees really turned. Summing these allows totals beyond
            // 180.
            d += d > 180.0f ? -360.0f : (d < -180.0f ? 360.0f : 0.0f);
            turned += d;
            last = rig.headingDegrees();
            return true;
        });
    EXPECT_GT(turned, 90.0f); // right, and briskly
    const Vec3 moved = rig.position() - start;
    // Height is left out, so bobbing on the suspension does not count as travel.
    EXPECT_LT(glm::length(Vec2(moved.x, moved.z)), 1.5f);
}

TEST(Slopes, ClimbsATwentyDegreeRamp) {
    PhysicsWorld world;
    test::flatGround(world);
    // A 20 degree ramp rising along +Z from z = 20 to its top, 60 m further.
    const float angle = glm::radians(20.0f);
    const float run = 60.0f;
    // The angle is negative because a positive turn about the right axis would dip the +Z end
    // instead of raising it.
    const Quat tilt = glm::angleAxis(-angle, kRight);
    // The box is longer than the run by 1 / cos(20), about 63.9 m for 60 m. Its centre is lowered
    // by half its thickness, which brings the foot of the upper face to about ground level at z =
    // 20.
    test::addCollider(
        world, BoxShape{Vec3(20.0f, 1.0f, run / std::cos(angle))},
        Pose{Vec3(0.0f, 0.5f * run * std::tan(angle) - 0.5f, 20.0f + 0.5f * run), tilt});
    Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
    float highest = 0.0f;
    simulate(
        world, rig, 25.0f, [](float) { return throttle(); },
        [&](float) {
            highest = std::max(highest, rig.position().y);
            return true;
        });
    // The ramp gains 60 * tan(20), about 21.8 m, so the vehicle has to get above roughly 17.5 m.
    // The peak is used because it may drive off the top afterwards.
    EXPECT_GT(highest, 0.8f * run * std::tan(angle));
}

TEST(Bumps, RidesRoughGroundAtSpeedWithoutTurningOver) {
    PhysicsWorld world;
    // Rolling bumps of 0.5 m every 8 m or so, crossing the vehicle's path at an angle.
    test::terrain(world, 400.0f, 201, [](float x, float z) {
        return 0.25f * std::sin(0.8f * z + 0.3f * x) + 0.25f * std::sin(0.5f * x - 0.2f * z);
    });
    Rig rig(world, test::testTruck(), Vec3(0, 2.0f, -150.0f));
    float lowestUp = 1.0f;
    VehicleInputs in = throttle();
    simulate(
        world, rig, 20.0f,
        [&](float t) {
            // A slow weave to both sides with a period of about 12.6 s, so the bumps are met at
            // changing angles.
            in.steer = 0.4f * std::sin(0.5f * t);
            return in;
        },
        [&](float) {
            lowestUp = std::min(lowestUp, rig.up().y);
            return true;
        });
    EXPECT_GT(lowestUp, 0.7f);
    EXPECT_GT(rig.dynamics().telemetry().speed, 30.0f);
}

} // namespace
} // namespace tw::kits

namespace tw::kits {
namespace {

// A setting outside the range falls back to preset 0 and is not moved to the nearest valid one: 42
// gives the first, not the last.
TEST(HandlingPresets, OutOfRangeSettingsReadAsTheFirst) {
    for (int setting : {-1, 6, 42}) {
        EXPECT_EQ(handlingPreset(setting).name, handlingPreset(0).name) << setting;
    }
    EXPECT_EQ(handlingPreset(3).name, "Drift");
}

// The same hard turn at speed under two presets: the drift set lets the tail out, the arcade
// set holds the line.
TEST(HandlingPresets, DriftSlidesWhereArcadeGrips) {
    // Both presets get the same run in a world of their own: six seconds straight to build speed,
    // then two at full lock. The preset is passed to both stages, so it also shapes the approach.
    const auto slideAngle = [](int preset) {
        PhysicsWorld world;
        test::flatGround(world);
        test::Rig rig(world, test::testTruck(), Vec3(0, 1.2f, 0));
        simulate(
            world, rig, 6.0f, [](float) { return throttle(); }, [](float) { return true; }, preset);
        float widest = 0.0f;
        VehicleInputs in = throttle();
        in.steer = 1.0f;
        simulate(
            world, rig, 2.0f, [&](float) { return in; },
            [&](float) {
                const Vec3 v = rig.body().velocity();
                const float sideways = glm::dot(v, rig.body().objectPose().rotation * kRight);
                // Compares sideways speed with total speed: 5 m/s sideways out of 20 gives about
                // 14 degrees. The absolute value makes slides to either side count alike.
                widest = std::max(widest, std::abs(std::atan2(sideways, glm::length(v))));
                return true;
            },
            preset);
        return glm::degrees(widest);
    };
    EXPECT_GT(slideAngle(3), slideAngle(4) + 3.0f);
}

} // namespace
} // namespace tw::kits
