/*
 * Loads the complete driving playground and checks that its parts work together as set up in the
 * scene file. The fixture loads it for each test and finds vehicles by object name, so renaming
 * one in the scene breaks these tests.
 */
#include "KitScene.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/DrivingCamera.h"
#include "kits/vehicle/DrivingSettings.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

// The driving playground: the player's truck, parked vehicles, a computer truck lapping a
// loop, touch controls, the chase camera and the minimap.
class DriveTestScene : public test::KitScene {
protected:
    // Uses EXPECT because ASSERT returns from the function, which a constructor doesn't allow.
    DriveTestScene() { EXPECT_TRUE(h.loadScene("DriveTest")) << lastLog(); }
    std::string lastLog() const { return h.log().empty() ? "" : h.log().back().text; }
    CarController& car(const std::string& name) {
        CarController* c = h.component<CarController>(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
};

TEST_F(DriveTestScene, ThePlayersTruckDrivesAndTheCameraFollows) {
    CarController& player = car("PlainTruck");
    EXPECT_TRUE(player.canControl);
    EXPECT_FALSE(car("Tank").canControl);
    auto* camera = h.component<DrivingCamera>("Main Camera");
    ASSERT_NE(camera, nullptr);
    // No test code attached the camera: the scene itself has to do it.
    EXPECT_EQ(camera->playerCar.get(), &player);
    h.step(50);
    const Vec3 start = player.transform().position();
    h.pressKey("up");
    h.runFor(5.0);
    EXPECT_GT(glm::length(player.transform().position() - start), 25.0f);
    EXPECT_GT(player.speed, 30.0f);
    const Vec3 behind = player.transform().position() - camera->transform().position();
    // The vector runs from the camera to the truck. A dot product above 0.8 puts it within about
    // 37 degrees of the truck's heading, so the camera is behind.
    EXPECT_GT(glm::dot(glm::normalize(behind), player.transform().forward()), 0.8f);
    // The parked ones stay put.
    EXPECT_LT(car("PickUpTruck").speed, 0.5f);
}

TEST_F(DriveTestScene, TheComputerTruckLapsItsLoop) {
    auto* driver = h.component<AIDriver>("ComputerTruck/Driver");
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(h.runUntil([&] { return driver->follower().laps() >= 1; }, 60.0));
    EXPECT_LT(std::abs(driver->follower().lastProjection().lateral), 3.0f);
}

TEST_F(DriveTestScene, ThePondIsWater) {
    int reports = 0;
    h->part<DrivingSettings>().waterTag = "Water";
    h->part<DrivingSettings>().onEnteredWater = [&](CarController&) { ++reports; };
    CarController& player = car("PlainTruck");
    h.step(10);
    // Dropped straight into the pond.
    player.transform().setPosition(h.find("Pond")->transform().position() + Vec3(0, 2, 0));
    h.runFor(1.0);
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace tw::kits
