/*
 * Races a computer car around a rectangular track and checks its clock, speed limit, brake zone
 * and skid marks. The fixture builds the track and prepares a racer that is switched off; a test
 * sets up what it needs, activates the car and steps the scene. Changes to the public fields, such
 * as a new top speed or the brake zone, are made while it runs. A last test lays skid marks
 * directly, without a car.
 */
#include "kits/computercar/ComputerCar.h"

#include "KitScene.h"
#include "engine/render/SkidMarks.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "world/CustomSkidMarks.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

class ComputerCarScene : public test::KitScene {
protected:
    ComputerCarScene() {
        ground();
        SceneObject& r = h.create("Track");
        route = &r.addComponent<WaypointsContainer>();
        for (const Vec2& p : std::vector<Vec2>{{0, 0}, {0, 150}, {60, 150}, {60, 0}}) {
            h.create("Waypoint", &r).transform().setPosition(Vec3(p.x, 0, p.y));
        }
    }
    // Switches the car off before adding the component, so that the route and top speed are set
    // before it is enabled. The caller has to activate it.
    ComputerCar& racer(float maxSpeed) {
        CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
        car.object().setActive(false);
        ComputerCar& c = car.object().addComponent<ComputerCar>();
        c.waypointsContainer = route;
        c.maxSpeed = maxSpeed;
        return c;
    }
    CarController& carOf(ComputerCar& c) { return *c.object().getComponent<CarController>(); }

    WaypointsContainer* route = nullptr;
};

TEST_F(ComputerCarScene, StartsTheClockWhenEnabledAndKeepsToItsTopSpeed) {
    ComputerCar& c = racer(45.0f);
    // Moves the clock away from zero, so a start time that was never set can't pass.
    h.runFor(1.0);
    c.object().setActive(true);
    EXPECT_NEAR(c.startTime, h->time().time(), 0.03);
    float fastest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        h.step();
        fastest = std::max(fastest, carOf(c).speed);
    }
    // The two bounds work together: the car must come near its limit of 45 but may overshoot it by
    // less than 2.
    EXPECT_GT(fastest, 40.0f);
    EXPECT_LT(fastest, 47.0f);
    EXPECT_GT(c.follower().lastProjection().along, 100.0f);
}

TEST_F(ComputerCarScene, ARaisedTopSpeedAppliesAtOnce) {
    ComputerCar& c = racer(40.0f);
    c.object().setActive(true);
    h.runFor(8.0);
    ASSERT_LT(carOf(c).speed, 42.0f);
    c.maxSpeed = 80.0f; // the rank bonus arrives after start-up
    float fastest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        h.step();
        fastest = std::max(fastest, carOf(c).speed);
    }
    // Above 55 is well past the old limit of 40, so the new value was picked up while driving.
    EXPECT_GT(fastest, 55.0f);
}

TEST_F(ComputerCarScene, TheBrakeZoneStopsItForGood) {
    ComputerCar& c = racer(60.0f);
    c.object().setActive(true);
    h.runFor(6.0);
    ASSERT_GT(carOf(c).speed, 30.0f);
    c.brakeZone = true;
    c.endTime = static_cast<float>(h->time().time());
    h.runFor(6.0);
    EXPECT_LT(carOf(c).speed, 0.5f);
    const Vec3 stopped = c.transform().position();
    h.runFor(3.0);
    EXPECT_LT(glm::length(c.transform().position() - stopped), 0.1f);
    // Three more seconds have passed since the car stood still, yet the race time stays at end
    // minus start.
    EXPECT_NEAR(c.raceTime(), c.endTime - c.startTime, 1e-6f);
    EXPECT_GT(c.raceTime(), 5.0f);
}

TEST_F(ComputerCarScene, SlidingTyresLeaveChainedMarks) {
    SkidMarks& marks = h.add<SkidMarks>("SkidMarks");
    ComputerCar& c = racer(60.0f);
    // The game's own tracks, laid on every step, are not what this is about.
    for (CustomSkidMarks* tracks : c.object().getComponentsInChildren<CustomSkidMarks>(true)) {
        tracks->setEnabled(false);
    }
    c.object().setActive(true);
    h.runFor(6.0); // pulling away hard spins the tyres: those marks are wiped
    marks.strip().clear();
    h.runFor(1.0);
    EXPECT_TRUE(marks.strip().mesh().indices.empty()) << "rolling tyres leave nothing";
    // Knocked sideways at speed: every tyre slides for a while.
    c.object().getComponent<Rigidbody>()->setVelocity(Vec3(12.0f, 0.0f, 8.0f));
    // At least 24 indices, which is four linked pairs.
    h.runFor(0.5);
    // Each linked pair of marks is one quad of two triangles: the marks were chained.
    EXPECT_GE(marks.strip().mesh().indices.size(), 4u * 6u);
}

TEST(SkidMarkChain, EachMarkContinuesThePreviousOne) {
    Harness h;
    test::registerEverything();
    SkidMarks& marks = h.add<SkidMarks>("SkidMarks");
    int last = -1;
    std::vector<int> laid;
    for (int i = 0; i < 4; ++i) {
        // Each returned index goes in as the predecessor of the next mark, and -1 starts a chain.
        // Four marks give three links, so 3 * 6 = 18 indices.
        last = marks.AddSkidMark(Vec3(0, 0, static_cast<float>(i)), kUp, 0.9f, last);
        laid.push_back(last);
    }
    EXPECT_EQ(laid, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(marks.strip().mesh().indices.size(), 3u * 6u);
    // No ground contact (zero normal) breaks the strip.
    EXPECT_EQ(marks.AddSkidMark(Vec3(0, 0, 5), Vec3(0.0f), 0.9f, last), -1);
}

} // namespace
} // namespace tw::kits
