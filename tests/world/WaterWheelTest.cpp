/*
 * Checks the water wheel at two levels. The first two tests call its static rules for spray size
 * and paddle angle with tables of inputs; the rest drive a whole vehicle through water in a test
 * scene. There a test places the vehicle, runs frames so that the trigger events arrive, and then
 * reads which renderer is enabled and how the emitter is set. Each test gets a fresh fixture, so
 * it begins on land at x 0.
 */
#include "world/WaterWheel.h"

#include "WorldScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "kits/vehicle/CarController.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::WorldScene;

TEST(WaterWheelRules, SprayIsOffBelowTwoAndGrowsWithSpeed) {
    struct Case {
        float speed;
        float particleSize;
        std::optional<float> size;
    };
    // From speed 2 upwards the size is speed / 160 * particleSize: 2 / 160 * 4 = 0.05. Nothing
    // caps it at 160, as 320 gives 8. Below 2 there is no size at all, not a zero.
    const Case cases[] = {
        {0.0f, 4.0f, std::nullopt}, {1.99f, 4.0f, std::nullopt}, {2.0f, 4.0f, 0.05f},
        {80.0f, 4.0f, 2.0f},        {160.0f, 4.0f, 4.0f},        {320.0f, 4.0f, 8.0f},
        {160.0f, 10.0f, 10.0f},     {-5.0f, 4.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<float> size = WaterWheel::spraySize(c.speed, c.particleSize);
        // Has to be fatal: past it both optionals are filled or both are empty, so reading *c.size
        // below is valid.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << "speed " << c.speed;
        if (size) {
            EXPECT_NEAR(*size, *c.size, 1e-5f) << "speed " << c.speed;
        }
    }
}

TEST(WaterWheelRules, ThePaddlesTurnByTheWheelsXAngleAboutTheirY) {
    struct Case {
        Vec3 wheel; // the ordinary model's local Euler angles
        float turn; // the paddles' Y angle that follows
    };
    // Steering (Y) does not reach the paddles; only the X angle of the decomposition does.
    const Case cases[] = {{{0, 0, 0}, 0}, {{30, 0, 0}, 30}, {{30, 25, 0}, 30}, {{-40, 0, 0}, 320}};
    for (const Case& c : cases) {
        const Quat paddles = WaterWheel::paddleRotation(quatFromEuler(c.wheel));
        const Quat expected = quatFromEuler(Vec3(0, c.turn, 90));
        // q and -q are the same rotation, hence the absolute value. In the -40 row the half angles
        // -20 and 160 degrees have opposite cosines, so the dot product may come out near -1.
        EXPECT_NEAR(std::abs(glm::dot(paddles, expected)), 1.0f, 1e-4f) << c.wheel.x;
    }
}

// A vehicle whose one wheel carries a water wheel, and two overlapping water volumes: the first
// from x 10 to 30, the second from x 20 to 40.
class WaterWheelTest : public testing::Test {
protected:
    // Without gravity the vehicle stays at height 0, inside water boxes that reach from y -2 to 2;
    // the scene has no ground to hold it.
    WaterWheelTest()
        : scene_(R"({"name": "Water1", "tag": "Water", "position": [20, 0, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 4, 20], "isTrigger": true}}]},
        {"name": "Water2", "tag": "Water", "position": [30, 0, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 4, 20], "isTrigger": true}}]},
        {"name": "Vehicle", "position": [0, 0, 0],
         "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                        {"type": "CarController"}],
         "children": [
           {"name": "Wheel", "components": [
              {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}},
              {"type": "WaterWheel", "fields": {"WheelTransform": {"ref": "model"},
                 "WaterWheelTransform": {"ref": "paddles"}, "particleSystem": {"ref": "spray"}}}],
            "children": [{"name": "Spray", "id": "spray", "components": [{"type": "ParticleEmitter"}]}]},
           {"name": "Model", "id": "model", "children": [
              {"name": "Tyre", "components": [{"type": "MeshRenderer"}]}]},
           {"name": "Paddles", "id": "paddles", "children": [
              {"name": "Blades", "components": [{"type": "MeshRenderer"}]}]}]})",
                 {.player = false}) {}

    // Two frames, because after one the wheel can still be between the exit from one volume and
    // the stay in another.
    void moveTo(float x) {
        scene_.find("Vehicle")->transform().setPosition(Vec3(x, 0, 0));
        scene_.harness().step(2);
    }
    // The two looks exclude each other, so asking for one also fails the test when both renderers
    // are on or both are off.
    bool inWaterLook() {
        const bool paddles = scene_.component<MeshRenderer>("Vehicle/Paddles/Blades")->enabled();
        EXPECT_NE(paddles, scene_.component<MeshRenderer>("Vehicle/Model/Tyre")->enabled());
        return paddles;
    }
    // The scene always lists the spray object, yet on land this lookup is expected to come back
    // null: being found is what counts as shown.
    bool sprayShown() { return scene_.find("Vehicle/Wheel/Spray") != nullptr; }
    ParticleEmitter& spray() {
        return *scene_.find("Vehicle")->getComponentInChildren<ParticleEmitter>(true);
    }
    Rigidbody& body() { return *scene_.component<Rigidbody>("Vehicle"); }
    kits::CarController& car() { return *scene_.component<kits::CarController>("Vehicle"); }

    WorldScene scene_;
};

TEST_F(WaterWheelTest, OnLandTheOrdinaryWheelShowsWithoutSpray) {
    EXPECT_FALSE(inWaterLook());
    EXPECT_FALSE(sprayShown());
}

TEST_F(WaterWheelTest, StandingInWaterShowsThePaddlesButNoSpray) {
    moveTo(12);
    EXPECT_TRUE(inWaterLook());
    EXPECT_TRUE(sprayShown());
    EXPECT_FALSE(spray().emit);
}

TEST_F(WaterWheelTest, MovingInWaterSpraysBySpeed) {
    moveTo(11);
    // 80 km/h is about 22.2 m/s. The expected size below comes from car().speed after the steps,
    // so the reading need not be exactly 80.
    body().setVelocity(Vec3(80.0f / 3.6f, 0, 0));
    scene_.harness().step(2);
    ASSERT_GT(car().speed, 40.0f);
    EXPECT_TRUE(spray().emit);
    // The full-size spray (4) at 160 km/h, in proportion below.
    EXPECT_NEAR(spray().minSize, car().speed / 160.0f * 4.0f, 0.05f);
    EXPECT_EQ(spray().maxSize, spray().minSize);
    // 1.5 km/h is under the limit of 2: the spray stops while the paddles stay.
    body().setVelocity(Vec3(1.5f / 3.6f, 0, 0));
    scene_.harness().step(2);
    EXPECT_TRUE(inWaterLook());
    EXPECT_FALSE(spray().emit);
}

TEST_F(WaterWheelTest, LeavingTheWaterRestoresTheWheel) {
    moveTo(12);
    moveTo(-10);
    EXPECT_FALSE(inWaterLook());
    EXPECT_FALSE(sprayShown());
}

TEST_F(WaterWheelTest, LeavingOneOfTwoOverlappingVolumesShowsThePaddlesAgainNextStep) {
    moveTo(25); // in both
    ASSERT_TRUE(inWaterLook());
    // Out of the first, still in the second: the exit restores the wheel for a moment...
    scene_.find("Vehicle")->transform().setPosition(Vec3(35, 0, 0));
    scene_.harness().step();
    EXPECT_FALSE(inWaterLook());
    // ...and the second volume's next stay brings the paddles back.
    scene_.harness().step();
    EXPECT_TRUE(inWaterLook());
}

TEST_F(WaterWheelTest, ThePaddlesFollowTheWheelsTurn) {
    // The vehicle is still on land here, so the paddles must follow the wheel even while they are
    // hidden.
    scene_.find("Vehicle/Model")->transform().setLocalEulerAngles(Vec3(35, 10, 0));
    scene_.harness().step();
    const Quat paddles = scene_.find("Vehicle/Paddles")->transform().localRotation();
    EXPECT_NEAR(std::abs(glm::dot(paddles, quatFromEuler(Vec3(0, 35, 90)))), 1.0f, 1e-4f);
}

} // namespace
} // namespace tw
