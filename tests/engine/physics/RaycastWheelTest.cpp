/*
 * Checks the ray-cast wheels by driving a simple truck: standing, airborne, accelerating,
 * steering, braking, sliding, on a slope and on a loose pallet. The truck is a body with one box
 * and four wheels; a test sets torques and steering once, then steps the world, and the wheels
 * keep acting on those values until they are changed. Most expectations come from plain mechanics,
 * such as force over mass, with a margin. Many tests first let the truck drop and settle, since
 * the tyres need load before they can push.
 */
#include "engine/physics/RaycastWheel.h"

#include "PhysicsTestScene.h"

#include <array>
#include <gtest/gtest.h>

namespace tw {
namespace {

using test::kStep;
using test::makeCollider;
using test::makeGround;
using test::run;

constexpr float kMass = 1200.0f;

// A four-wheeled truck: 2 x 0.6 x 4 chassis, wheels of radius 0.4 at the corners.
struct Vehicle {
    PhysicsBody* body = nullptr;
    std::array<RaycastWheel*, 4> wheels{}; // front left, front right, rear left, rear right

    Vehicle(PhysicsWorld& world, const Vec3& at, const Quat& facing = Quat(1, 0, 0, 0)) {
        body = &world.createBody(Pose{at, facing});
        body->setMass(kMass);
        PhysicsCollider& chassis = makeCollider(world, BoxShape{Vec3(2.0f, 0.6f, 4.0f)}, at);
        world.attachCollider(chassis, body, Pose{});
        // Lowered to the height of the wheel mounts, which makes the truck less ready to roll
        // over.
        body->setCentreOfMass(Vec3(0, -0.3f, 0));
        // The order matters: the first two are the front pair, which is what drive() relies on
        // when it steers.
        const std::array<Vec3, 4> corners{Vec3(-0.9f, -0.3f, 1.4f), Vec3(0.9f, -0.3f, 1.4f),
                                          Vec3(-0.9f, -0.3f, -1.4f), Vec3(0.9f, -0.3f, -1.4f)};
        for (std::size_t i = 0; i < 4; ++i) {
            WheelSettings s;
            s.centre = corners[i];
            s.radius = 0.4f;
            wheels[i] = &world.createWheel(*body, s, 0);
        }
    }
    void drive(float motor, float brake = 0.0f, float steer = 0.0f) {
        for (std::size_t i = 0; i < 4; ++i) {
            wheels[i]->setMotorTorque(motor);
            wheels[i]->setBrakeTorque(brake);
            // Only indices 0 and 1 steer; the rear pair is set back to straight ahead each time.
            wheels[i]->setSteerAngle(i < 2 ? steer : 0.0f);
        }
    }
    float forwardSpeed() const {
        const Pose p = body->objectPose();
        // Projecting onto the body's own +Z leaves out sideways and, on level ground, vertical
        // motion. The sign is negative in reverse.
        return glm::dot(body->velocity(), p.rotation * Vec3(0, 0, 1));
    }
    float heading() const { // degrees from +Z towards +X
        const Vec3 f = body->objectPose().rotation * Vec3(0, 0, 1);
        // With x as the first argument, +Z gives 0 and +X gives 90 degrees, so a right turn is
        // positive.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

class Wheels : public ::testing::Test {
protected:
    Wheels() : ground(makeGround(world, 500.0f)), car(world, Vec3(0, 1.0f, 0)) {}

    // The world has to stay the first member: ground and car are built from it, and C++
    // initialises members in the order of declaration and destroys them in reverse.
    PhysicsWorld world;
    PhysicsCollider& ground;
    Vehicle car;
};

TEST_F(Wheels, VehicleSettlesOnItsSuspensionAndReportsContacts) {
    // Three seconds at 0.02 s a step, enough for the bouncing to die down.
    run(world, 150);
    float load = 0.0f;
    for (RaycastWheel* w : car.wheels) {
        WheelContact contact;
        ASSERT_TRUE(w->groundContact(contact));
        EXPECT_TRUE(w->isGrounded());
        EXPECT_EQ(contact.collider, &ground);
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(contact.point.y, 0.0f, 1e-3f);
        load += contact.force;
        // The model sits on the ground: its centre one radius up.
        EXPECT_NEAR(w->worldPose().position.y, 0.4f, 0.02f);
    }
    // At rest the four contact forces together must carry the weight, 11772 N, within 3 percent.
    EXPECT_NEAR(load, kMass * 9.81f, kMass * 9.81f * 0.03f);
    EXPECT_LT(glm::length(car.body->velocity()), 0.02f);
    // Spring relaxed at half travel plus the load's sag: 0.3 * 0.5 + 1200 * 9.81 / 4 / 35000.
    const float compression = 0.15f + kMass * 9.81f / 4.0f / 35000.0f;
    // The compression is 0.15 + 0.084 = 0.234, which leaves 0.066 of the 0.3 travel. With the
    // mount 0.3 below the body's origin and the radius of 0.4, the body rests at about 0.766.
    EXPECT_NEAR(car.body->objectPose().position.y, 0.3f + 0.4f + (0.3f - compression), 0.02f);
}

TEST_F(Wheels, AirborneWheelsReportNoContact) {
    car.body->setObjectPose(Pose{Vec3(0, 30, 0), Quat(1, 0, 0, 0)});
    world.step(kStep);
    for (RaycastWheel* w : car.wheels) {
        WheelContact contact;
        // A leftover value, to show that a failed query clears the struct instead of leaving it
        // untouched.
        contact.force = 123.0f;
        EXPECT_FALSE(w->groundContact(contact));
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(contact.collider, nullptr);
        EXPECT_EQ(contact.point, Vec3(0.0f));
        EXPECT_EQ(contact.normal, Vec3(0.0f));
        EXPECT_EQ(contact.force, 0.0f);
        // Hanging at full extension.
        EXPECT_NEAR(w->worldPose().position.y, car.body->objectPose().position.y - 0.6f, 1e-3f);
    }
    // A driven wheel in the air spins up.
    car.drive(100.0f);
    world.step(kStep);
    EXPECT_GT(car.wheels[0]->rpm(), 0.0f);
}

TEST_F(Wheels, MotorTorqueAcceleratesAndWheelsRollWithTheGround) {
    run(world, 50);
    car.drive(400.0f);
    run(world, 150); // three seconds
    // 4 x 400 / 0.4 = 4000 N on 1200 kg: about 3.3 m/s^2.
    EXPECT_NEAR(car.forwardSpeed(), 10.0f, 1.0f);
    EXPECT_NEAR(car.heading(), 0.0f, 0.5f);
    // Rolling without slip, 10 m/s over a radius of 0.4 is 25 rad/s, or about 239 rpm.
    const float rolling = car.forwardSpeed() / 0.4f * 60.0f / (2.0f * 3.14159265f);
    for (RaycastWheel* w : car.wheels) {
        EXPECT_NEAR(w->rpm(), rolling, rolling * 0.05f);
    }
    // The model spins: its up axis has turned.
    const Vec3 spokeBefore = car.wheels[0]->worldPose().rotation * Vec3(0, 1, 0);
    world.step(kStep);
    const Vec3 spokeAfter = car.wheels[0]->worldPose().rotation * Vec3(0, 1, 0);
    // At 25 rad/s one step turns the wheel by about half a radian and moves the spoke's tip by
    // about 0.5.
    EXPECT_GT(glm::length(spokeAfter - spokeBefore), 0.1f);
    // Reverse torque drives backwards.
    car.drive(-400.0f);
    // Six seconds at about -3.3 m/s^2 take 10 m/s down through zero to roughly -10, so -3 leaves
    // ample room.
    run(world, 300);
    EXPECT_LT(car.forwardSpeed(), -3.0f);
}

struct SteerCase {
    const char* name;
    float steer;
    float headingSign;
};

// Takes the truck and ground from Wheels and adds the parameter, so the plain Wheels tests do not
// run once per case.
class Steering : public Wheels, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheWayTheFrontWheelsPoint) {
    run(world, 50);
    car.drive(300.0f, 0.0f, GetParam().steer);
    run(world, 100);
    const float heading = car.heading();
    if (GetParam().headingSign == 0.0f) {
        EXPECT_NEAR(heading, 0.0f, 0.5f);
    } else {
        // Multiplying by the sign lets one check serve both sides: -30 degrees for a left turn
        // becomes +30.
        EXPECT_GT(heading * GetParam().headingSign, 20.0f);
    }
    // A steered front wheel model points along its steering.
    const Vec3 wheelForward = car.wheels[0]->worldPose().rotation * Vec3(1, 0, 0);
    // X is the axle, which rolling does not move, so the angle between the two axles is the
    // steering alone.
    const Vec3 bodyRight = car.body->objectPose().rotation * Vec3(1, 0, 0);
    // Rounding can lift the dot product just above 1, where acos gives NaN. The angle has no sign,
    // hence the absolute steering value.
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(wheelForward, bodyRight), -1.0f, 1.0f))),
                std::abs(GetParam().steer), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, Steering,
                         ::testing::Values(SteerCase{"Right", 20.0f, 1.0f},
                                           SteerCase{"Left", -20.0f, -1.0f},
                                           SteerCase{"Straight", 0.0f, 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Wheels, BrakesBringTheVehicleToRestAndHoldIt) {
    run(world, 50);
    car.drive(600.0f);
    run(world, 100);
    // Without real speed the braking below would prove nothing. 4 x 600 / 0.4 = 6000 N gives 5
    // m/s^2, about 10 m/s after two seconds.
    ASSERT_GT(car.forwardSpeed(), 8.0f);
    car.drive(0.0f, 1500.0f);
    int steps = 0;
    // The cap ends the loop if the truck never stops; the check below then fails, as it allows 250
    // steps, or five seconds.
    while (std::abs(car.forwardSpeed()) > 0.01f && steps < 500) {
        world.step(kStep);
        ++steps;
    }
    EXPECT_LT(steps, 250);
    const Vec3 stopped = car.body->objectPose().position;
    run(world, 100);
    // Slow speed alone could hide a steady creep, so the position is compared over two more
    // seconds.
    EXPECT_LT(glm::length(car.body->objectPose().position - stopped), 0.01f);
    for (RaycastWheel* w : car.wheels) {
        EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
    }
}

TEST_F(Wheels, TyreGripIsFiniteSoAShovedVehicleSlides) {
    run(world, 50);
    // VelocityChange ignores mass: the truck is at 15 m/s sideways at once.
    car.body->addForce(Vec3(15, 0, 0), ForceMode::VelocityChange);
    run(world, 5);
    const float lateral = car.body->velocity().x;
    // Grip at most the load's worth: at most 9.81 m/s^2 of braking across the tyres.
    EXPECT_GT(lateral, 15.0f - 5 * kStep * 9.81f * 1.1f);
    EXPECT_LT(lateral, 15.0f - 5 * kStep * 9.81f * 0.4f);
    WheelContact contact;
    ASSERT_TRUE(car.wheels[0]->groundContact(contact));
    EXPECT_GT(contact.sidewaysSlip, 10.0f);
}

TEST(WheelsOnASlope, BrakedVehicleDoesNotCreep) {
    PhysicsWorld world;
    const Quat tilt = glm::angleAxis(glm::radians(10.0f), Vec3(1, 0, 0));
    makeCollider(world, BoxShape{Vec3(100, 1, 100)}, Vec3(0, -0.5f, 0), false, 0, tilt);
    // The start is turned with the slab, so the truck stands one unit off along the slope's normal
    // and all four wheels land together.
    Vehicle car(world, tilt * Vec3(0, 1.0f, 0), tilt);
    // Braked from the first step, while still dropping, so it never gets to roll.
    car.drive(0.0f, 2000.0f);
    run(world, 100);
    const Vec3 parked = car.body->objectPose().position;
    run(world, 100);
    // Friction that only opposes speed would still let the truck slide slowly downhill; two
    // seconds would show it.
    EXPECT_LT(glm::length(car.body->objectPose().position - parked), 0.01f);
}

TEST(WheelsOnAMovingGround, GroundBodyIsPushedBack) {
    PhysicsWorld world;
    makeGround(world, 500.0f);
    // A heavy free pallet under a small cart: driving the cart pushes the pallet backwards.
    auto pallet = test::makeBox(world, Vec3(0, 0.25f, 0), Vec3(20, 0.5f, 20), 300.0f);
    // The pallet's top is at 0.5, so this is the same drop of one unit as on the fixture's ground.
    Vehicle car(world, Vec3(0, 1.5f, 0));
    run(world, 50);
    car.drive(1000.0f);
    run(world, 20);
    WheelContact contact;
    ASSERT_TRUE(car.wheels[0]->groundContact(contact));
    EXPECT_EQ(contact.collider, pallet.collider);
    EXPECT_GT(car.forwardSpeed(), 0.1f);
    // The push that drives the truck along +Z acts on the pallet in reverse. At 300 kg, a quarter
    // of the truck's mass, it moves visibly despite the friction beneath it.
    EXPECT_LT(pallet.body->velocity().z, -0.05f);
}

} // namespace
} // namespace tw
