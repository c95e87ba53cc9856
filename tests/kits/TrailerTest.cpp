/*
 * Tows a two-wheeled trailer behind a keyboard-driven truck and checks that the joint holds, that
 * the trailer stays upright and follows, and that it can be put back in line. The fixture makes
 * the trailer a child of the truck, places it so that the coupling points meet, and lets both
 * settle before a test begins.
 */
#include "kits/vehicle/Trailer.h"

#include "KitScene.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

class TrailerScene : public test::KitScene {
protected:
    TrailerScene() {
        ground();
        car = &vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
        SceneObject& t = h.create("Trailer", &car->object());
        t.transform().setLocalPosition(Vec3(0, 0, -5.6f));
        t.addComponent<Rigidbody>().setMass(800.0f);
        auto& body = t.addComponent<BoxCollider>();
        body.setSize(Vec3(1.8f, 0.6f, 3.6f));
        for (float x : {-0.9f, 0.9f}) {
            SceneObject& w = h.create("Wheel", &t);
            w.transform().setLocalPosition(Vec3(x, -0.3f, -0.6f));
            auto& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(0.35f);
            wheel.setSuspensionDistance(0.25f);
            wheel.setSuspensionSpring(SuspensionSpring{50000.0f, 5000.0f, 0.5f});
        }
        trailer = &t.addComponent<Trailer>();
        trailer->hitch = Vec3(0, 0, -2.8f);
        trailer->towBar = Vec3(0, 0, 2.8f);
        car->canControl = true;
        h.step(50);
    }
    CarController* car = nullptr;
    Trailer* trailer = nullptr;
};

TEST_F(TrailerScene, FollowsItsVehicleRoundACorner) {
    // The fixture never names the towing body; the trailer has to find it from its place under the
    // truck.
    ASSERT_EQ(trailer->towingBody(), car->rigidbody());
    const Vec3 start = trailer->transform().position();
    h.pressKey("up");
    float widest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // Three seconds straight ahead to gather speed, then five with the right key held as well.
        if (i == 150) {
            h.pressKey("right");
        }
        h.step();
        widest = std::max(widest, trailer->hitchGap());
        ASSERT_GT(trailer->transform().up().y, 0.9f) << i;
    }
    // The widest gap over the whole run is tested, so a joint that stretches in the corner and
    // closes again still fails.
    EXPECT_LT(widest, 0.2f);
    EXPECT_GT(glm::length(trailer->transform().position() - start), 30.0f);
    // Still behind the vehicle, turned most of the way with it.
    EXPECT_GT(glm::dot(trailer->transform().forward(), car->transform().forward()), 0.7f);
}

TEST_F(TrailerScene, ResetStraightensAndStopsIt) {
    h.pressKey("up");
    h.pressKey("left");
    h.runFor(4.0);
    h.releaseKey("up");
    h.releaseKey("left");
    // Put back the way the vehicle manager does it: body stopped and moved up, trailer reset.
    Rigidbody* body = car->rigidbody();
    body->setVelocity(Vec3(0.0f));
    car->transform().setPositionAndRotation(Vec3(50, 3.5f, 50), Quat(1, 0, 0, 0));
    // Comes after the truck has its new pose, and the checks follow before a frame is stepped, so
    // they can compare exactly with what the reset wrote.
    trailer->resetToVehicle();
    EXPECT_EQ(trailer->transform().localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(trailer->rigidbody()->velocity(), Vec3(0.0f));
    EXPECT_EQ(trailer->rigidbody()->angularVelocity(), Vec3(0.0f));
    // Both drop from the raised position here; the joint must survive the landing.
    h.runFor(2.0);
    EXPECT_LT(trailer->hitchGap(), 0.2f);
    EXPECT_GT(trailer->transform().up().y, 0.95f);
}

} // namespace
} // namespace tw::kits
