/*
 * Steps small physics worlds and checks the events that world.events() holds after each step.
 * Events name their two colliders by serial, and Recorder keeps those that involve one chosen
 * collider as short strings. Triggers report an enter, a stay on each further step and an exit,
 * while solid collisions report just the first touch. Disabling or destroying a participant ends
 * an overlap with no exit. The list has to be read after every step, since it holds that step's
 * events alone.
 */
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::kStep;
using test::makeBall;
using test::makeBox;
using test::makeCollider;
using test::makeGround;
using test::run;
using Type = ContactEvent::Type;

// A solid collision is called "hit" rather than "enter", so that counting "enter" finds trigger
// events alone.
const char* typeName(Type t) {
    switch (t) {
    case Type::TriggerEnter:
        return "enter";
    case Type::TriggerStay:
        return "stay";
    case Type::TriggerExit:
        return "exit";
    case Type::CollisionEnter:
        return "hit";
    }
    return "?";
}

// Every event of each step as "step:type", for events naming `collider`.
struct Recorder {
    std::vector<std::string> log;
    // Runs on across calls to stepAndRecord, so steps in which nothing was logged still take a
    // number.
    int step = 0;

    void stepAndRecord(PhysicsWorld& world, const PhysicsCollider& collider, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.step(kStep);
            for (const ContactEvent& e : world.events()) {
                // The chosen collider can be on either side of the pair, so both serials are
                // compared.
                if (e.a == collider.serial() || e.b == collider.serial()) {
                    log.push_back(std::to_string(step) + ":" + typeName(e.type));
                }
            }
            ++step;
        }
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& entry : log) {
            // The colon is part of the suffix, so the whole type has to match and not merely its
            // ending.
            n += entry.ends_with(":" + type) ? 1 : 0;
        }
        return n;
    }
};

TEST(TriggerEvents, BodyPassingThroughGetsEnterStayEachStepThenExit) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(2)}, Vec3(0, 0, 0), true);
    auto ball = makeBall(world, Vec3(-3, 0, 0), 0.25f);
    ball.body->setVelocity(Vec3(5, 0, 0)); // 0.1 per step: 2.5 units inside, about 25 steps
    Recorder r;
    r.stepAndRecord(world, zone, 80);

    ASSERT_FALSE(r.log.empty());
    EXPECT_TRUE(r.log.front().ends_with(":enter"));
    EXPECT_TRUE(r.log.back().ends_with(":exit"));
    EXPECT_EQ(r.count("enter"), 1);
    EXPECT_EQ(r.count("exit"), 1);
    EXPECT_EQ(r.count("hit"), 0);
    // One stay on every step between the enter and the exit.
    const int enterStep = std::stoi(r.log.front());
    const int exitStep = std::stoi(r.log.back());
    EXPECT_EQ(r.count("stay"), exitStep - enterStep - 1);
    EXPECT_NEAR(exitStep - enterStep, 25, 3);
    // The ball was not slowed by the trigger.
    EXPECT_FLOAT_EQ(ball.body->velocity().x, 5.0f);
}

TEST(TriggerEvents, DisablingEndsOverlapSilentlyAndEnablingEntersAgain) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(4)}, Vec3(0, 0, 0), true);
    makeBall(world, Vec3(0, 0, 0), 0.25f);
    Recorder r;
    r.stepAndRecord(world, zone, 3);
    world.setColliderEnabled(zone, false);
    r.stepAndRecord(world, zone, 3);
    world.setColliderEnabled(zone, true);
    r.stepAndRecord(world, zone, 2);
    // Steps 3 to 5 ran with the zone disabled and left no entry, not even an exit. The first step
    // after enabling is an enter again, not a stay.
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"0:enter", "1:stay", "2:stay", "6:enter", "7:stay"}));
}

TEST(TriggerEvents, DisablingTheBodyEndsItsOverlapsSilently) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(4)}, Vec3(0, 0, 0), true);
    auto ball = makeBall(world, Vec3(0, 0, 0), 0.25f);
    Recorder r;
    r.stepAndRecord(world, zone, 2);
    // Here the body is switched off rather than the zone, with the same result: steps 2 and 3 are
    // silent and step 4 enters afresh.
    world.setBodyEnabled(*ball.body, false);
    r.stepAndRecord(world, zone, 2);
    world.setBodyEnabled(*ball.body, true);
    r.stepAndRecord(world, zone, 1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"0:enter", "1:stay", "4:enter"}));
}

TEST(TriggerEvents, SleepingBodyInsideDoesNotEnterAgainWhenWoken) {
    PhysicsWorld world;
    makeGround(world);
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(6)}, Vec3(0, 1, 0), true);
    auto box = makeBox(world, Vec3(0, 0.5f, 0), Vec3(1));
    Recorder r;
    int steps = 0;
    // The limit of 1000 makes a box that never falls asleep fail at the ASSERT below instead of
    // looping for ever.
    while (!box.body->isSleeping() && steps < 1000) {
        r.stepAndRecord(world, zone);
        ++steps;
    }
    ASSERT_TRUE(box.body->isSleeping());
    r.stepAndRecord(world, zone, 10);
    box.body->addForce(Vec3(0, 0, 1), ForceMode::Impulse);
    r.stepAndRecord(world, zone, 20);
    EXPECT_FALSE(box.body->isSleeping());
    EXPECT_EQ(r.count("enter"), 1);
    EXPECT_EQ(r.count("exit"), 0);
    // Every step but the first gives a stay, including those spent asleep. A tracker that dropped
    // sleeping bodies would fall short here or enter twice.
    EXPECT_EQ(r.count("stay"), r.step - 1);
}

TEST(TriggerEvents, NeedABodyOnOneSide) {
    PhysicsWorld world;
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(4)}, Vec3(0, 0, 0), true);
    // Neither this collider nor the zone has a body, so their overlap must stay silent throughout
    // the test.
    makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 0, 0)); // static, inside the zone
    // Starts at x 20, well outside the zone, which reaches only to x 2.
    PhysicsBody& kinematic = world.createBody(Pose{Vec3(20, 0, 0), Quat(1, 0, 0, 0)});
    kinematic.setKinematic(true);
    PhysicsCollider& carried = makeCollider(world, SphereShape{0.5f}, Vec3(20, 0, 0));
    world.attachCollider(carried, &kinematic, Pose{});
    Recorder r;
    r.stepAndRecord(world, zone, 2);
    EXPECT_TRUE(r.log.empty());
    // A kinematic body moved in by hand counts.
    kinematic.setObjectPose(Pose{Vec3(0.5f, 0, 0), Quat(1, 0, 0, 0)});
    r.stepAndRecord(world, zone, 2);
    // The pose was set by hand after steps 0 and 1, so the enter falls on step 2, the next one to
    // run.
    EXPECT_EQ(r.log, (std::vector<std::string>{"2:enter", "3:stay"}));
}

TEST(TriggerEvents, TriggerOnABodyFollowsItAndSetsOffStaticTriggers) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    PhysicsCollider& line = makeCollider(world, BoxShape{Vec3(1, 4, 4)}, Vec3(5, 0, 0), true);
    auto car = makeBox(world, Vec3(0, 0, 0), Vec3(1));
    PhysicsCollider& sensor = makeCollider(world, BoxShape{Vec3(0.5f)}, Vec3(0, 0, 0), true);
    // The pose is relative to the body: the sensor rides 1 unit to the side in z, which is why its
    // z is still exactly 1 after the drive.
    world.attachCollider(sensor, car.body, Pose{Vec3(0, 0, 1), Quat(1, 0, 0, 0)});
    car.body->setVelocity(Vec3(10, 0, 0));
    Recorder r;
    // At 10 units a second a step covers 0.2, so 60 steps take the car 12 units, clear of the line
    // that ends at x 5.5.
    r.stepAndRecord(world, line, 60);
    EXPECT_EQ(sensor.objectPose().position.z, 1.0f);
    EXPECT_GT(sensor.objectPose().position.x, 10.0f);
    // Both the solid box and the sensor on the same body enter the line once and leave it.
    EXPECT_EQ(r.count("enter"), 2);
    EXPECT_EQ(r.count("exit"), 2);
}

TEST(CollisionEvents, LandingReportsOneHitWithContactsAndImpactVelocity) {
    PhysicsWorld world;
    PhysicsCollider& ground = makeGround(world);
    auto ball = makeBall(world, Vec3(0, 5.25f, 0), 0.25f);
    std::vector<ContactEvent> hits;
    for (int i = 0; i < 200; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.events()) {
            hits.push_back(e);
        }
    }
    // One event in 200 steps also shows that the ball lying on the ground adds nothing after its
    // landing.
    ASSERT_EQ(hits.size(), 1u);
    const ContactEvent& hit = hits.front();
    EXPECT_EQ(hit.type, Type::CollisionEnter);
    // `a` is the collider with the lower serial. The ground was made first, and the checks on both
    // sides of the event rely on that order.
    ASSERT_LT(ground.serial(), ball.collider->serial());
    EXPECT_EQ(hit.a, ground.serial());
    EXPECT_EQ(hit.b, ball.collider->serial());
    // Falling 5 units: about 9.9 m/s downwards as it struck.
    EXPECT_NEAR(hit.velocityB.y, -9.9f, 0.3f);
    EXPECT_EQ(hit.velocityA, Vec3(0.0f));
    ASSERT_FALSE(hit.points.empty());
    // Seen from the ground (a), the normal points from the ball down into it.
    EXPECT_NEAR(hit.points.front().normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.points.front().point.y, 0.0f, 0.1f);
}

TEST(CollisionEvents, ComeFromTheColliderOfABodyThatTouched) {
    PhysicsWorld world;
    makeGround(world);
    PhysicsBody& body = world.createBody(Pose{Vec3(0, 3, 0), Quat(1, 0, 0, 0)});
    PhysicsCollider& low = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 3, 0));
    PhysicsCollider& high = makeCollider(world, BoxShape{Vec3(1)}, Vec3(0, 3, 0));
    // Both boxes hang on one body, `high` a full unit above `low`, so only the lower one can reach
    // the ground. The event must name that collider, not just the body.
    world.attachCollider(low, &body, Pose{Vec3(0, 0, 0), Quat(1, 0, 0, 0)});
    world.attachCollider(high, &body, Pose{Vec3(0, 1, 0), Quat(1, 0, 0, 0)});
    // Used only as logs here, filled without step numbers, which is why a single plain "hit" is
    // expected.
    Recorder onLow;
    Recorder onHigh;
    for (int i = 0; i < 150; ++i) {
        world.step(kStep);
        for (const ContactEvent& e : world.events()) {
            const auto touches = [&e](const PhysicsCollider& c) {
                return e.a == c.serial() || e.b == c.serial();
            };
            if (touches(low)) {
                onLow.log.push_back(typeName(e.type));
            }
            if (touches(high)) {
                onHigh.log.push_back(typeName(e.type));
            }
        }
    }
    EXPECT_EQ(onLow.log, (std::vector<std::string>{"hit"}));
    EXPECT_TRUE(onHigh.log.empty());
}

TEST(LayerMatrix, KeepsLayersApartForContactsAndTriggers) {
    PhysicsWorld world;
    world.setLayerCollision(3, 4, false);
    makeGround(world, 50.0f, 4);
    // The zone shares layer 4 with the ground, so one matrix entry hides both from the ball on
    // layer 3.
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(4)}, Vec3(0, 2, 0), true, 4);
    auto apart = makeBall(world, Vec3(0, 2, 0), 0.25f, 1.0f, 3);
    auto together = makeBall(world, Vec3(1, 2, 0), 0.25f, 1.0f, 5);
    Recorder r;
    r.stepAndRecord(world, zone, 100);
    EXPECT_LT(apart.body->objectPose().position.y, -5.0f); // fell through the ground
    EXPECT_NEAR(together.body->objectPose().position.y, 0.25f, 0.03f);
    EXPECT_EQ(r.count("enter"), 1); // only the ball on layer 5

    // Allowed again, the layers meet once more.
    world.setLayerCollision(3, 4, true);
    apart.body->setObjectPose(Pose{Vec3(-1, 2, 0), Quat(1, 0, 0, 0)});
    // Falling for 100 steps has left the ball with a high downward speed; clearing it lets the
    // ball start from rest inside the zone.
    apart.body->setVelocity(Vec3(0.0f));
    r.stepAndRecord(world, zone, 100);
    EXPECT_NEAR(apart.body->objectPose().position.y, 0.25f, 0.03f);
    EXPECT_EQ(r.count("enter"), 2);
}

TEST(ContactEvents, DestroyedColliderLeavesWithoutExit) {
    PhysicsWorld world;
    world.setGravity(Vec3(0.0f));
    PhysicsCollider& zone = makeCollider(world, BoxShape{Vec3(4)}, Vec3(0, 0, 0), true);
    auto ball = makeBall(world, Vec3(0, 0, 0), 0.25f);
    Recorder r;
    r.stepAndRecord(world, zone, 2);
    // Copied beforehand, because the collider must not be touched once it has been destroyed.
    const std::uint64_t serial = ball.collider->serial();
    world.destroyCollider(*ball.collider);
    EXPECT_EQ(world.findCollider(serial), nullptr);
    r.stepAndRecord(world, zone, 2);
    EXPECT_EQ(r.log, (std::vector<std::string>{"0:enter", "1:stay"}));
}

} // namespace
} // namespace tw
