/*
 * Loads a level with a prepared pick-up and checks that its garage stats reach the car that is
 * driven, and that asking for N2O changes that car for a while and then gives its old handling
 * back. The tests prepare the record, step the scene once and compare the player's car with its
 * template, so the expected values are ratios and not fixed speeds.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kits/vehicle/CarController.h"
#include "level/NitroBoost.h"
#include "level/PlayerVehicleManager.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

// The pick-up chosen in the garage after `upgrades` upgrades, its stats compounded as the
// garage does.
test::RuleScene::Prepare pickUpUpgraded(int upgrades) {
    // Captures the count by value, because the lambda runs after this function has returned. Two
    // upgrades leave a stat at 1.1 × 1.1 = 1.21 times its first value.
    return [upgrades](PlayerDataSerializeable& record) {
        record.CurrentSelectedVehicle = 2;
        PlayerCar& car = *record.vehicle(2);
        car.isLocked = false;
        for (int i = 0; i < upgrades; ++i) {
            car.Speed *= 1.1f;
            car.Acceleration *= 1.1f;
            car.Control *= 1.1f;
            car.N2O *= 1.1f;
        }
        car.UpgradeLevel = upgrades;
    };
}

// Both pointers are borrowed, so a Driven must not outlive the loaded scene.
struct Driven {
    const kits::CarController* vehicle = nullptr;
    const kits::CarController* original = nullptr; // its template
};

// Garage number 2 in the record stands for the HILUX template, so the two have to be changed
// together. Needs a loaded level, since the manager is reached through its static instance.
Driven driven() {
    const PlayerVehicleManager& vehicles = *PlayerVehicleManager::instance;
    return {vehicles.playerVehicle(),
            vehicles.selectableVehicles[static_cast<std::size_t>(MConstants::HILUX)].get()};
}

struct UpgradeCase {
    int upgrades;
    float scale; // of top speed, torque and steering speed
};

class StatsShapeHandling : public testing::TestWithParam<UpgradeCase> {
protected:
    // The scene is a local of the test body, so it is already gone when this runs; googletest
    // calls it after a failed ASSERT too.
    void TearDown() override { test::resetGameState(); }
};

TEST_P(StatsShapeHandling, TheGaragesVehicleDrivesWithItsStats) {
    test::GameScene scene(1, true, 1, pickUpUpgraded(GetParam().upgrades));
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    const auto [vehicle, original] = driven();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(vehicle->object().name(), "PickUpTruck (Clone)");
    const float s = GetParam().scale;
    const auto& drive = vehicle->tuning.drivetrain;
    EXPECT_FLOAT_EQ(drive.maxSpeed, original->tuning.drivetrain.maxSpeed * s);
    // Has to stop the test on a mismatch, as the loop below indexes both curves with one counter.
    ASSERT_EQ(drive.torqueCurve.size(), original->tuning.drivetrain.torqueCurve.size());
    for (std::size_t i = 0; i < drive.torqueCurve.size(); ++i) {
        // The torque (y) is scaled while the point keeps its place along x.
        EXPECT_FLOAT_EQ(drive.torqueCurve[i].x, original->tuning.drivetrain.torqueCurve[i].x);
        EXPECT_FLOAT_EQ(drive.torqueCurve[i].y, original->tuning.drivetrain.torqueCurve[i].y * s);
    }
    EXPECT_FLOAT_EQ(vehicle->tuning.steerSpeed, original->tuning.steerSpeed * s);
    // What the stats do not shape stays the template's.
    EXPECT_EQ(vehicle->tuning.steerAngle, original->tuning.steerAngle);
    EXPECT_EQ(vehicle->tuning.brakeTorque, original->tuning.brakeTorque);
}

INSTANTIATE_TEST_SUITE_P(Upgrades, StatsShapeHandling,
                         testing::Values(UpgradeCase{0, 1.0f}, UpgradeCase{2, 1.105f},
                                         UpgradeCase{5, 1.305255f}),
                         [](const auto& p) { return std::to_string(p.param.upgrades); });

// Each way of asking for N2O, pressed for one frame.
struct NitroPress {
    const char* name;
    std::function<void(Harness&)> press;
    std::function<void(Harness&)> release;
};

class NitroBoostPress : public testing::TestWithParam<NitroPress> {
protected:
    void TearDown() override { test::resetGameState(); }
};

TEST_P(NitroBoostPress, BurnsTheTankForAShortPushThenRefills) {
    test::GameScene scene(1, true, 1, pickUpUpgraded(0));
    ASSERT_TRUE(scene.loaded());
    Harness& h = scene.harness();
    h.step();
    auto* boost = scene.engine().findObjectOfType<NitroBoost>();
    ASSERT_NE(boost, nullptr);
    auto* gauge = h.find("CustomCanvas/N2OButton/Gauge")->getComponent<ui::Image>();
    const auto [vehicle, original] = driven();
    // With no upgrades the car starts out equal to its template, which therefore serves as the
    // baseline before, during and after the burn.
    const float top = original->tuning.drivetrain.maxSpeed;
    const float torque = original->tuning.drivetrain.torqueCurve[1].y;
    h.step(5);
    EXPECT_FALSE(boost->tank().burning);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);

    GetParam().press(h);
    h.step();
    GetParam().release(h);
    h.step();
    ASSERT_TRUE(boost->tank().burning);
    // The pick-up's 30 N2O: 1.9 s of burn, torque × 1.58, top speed × 1.145.
    EXPECT_FLOAT_EQ(vehicle->tuning.drivetrain.maxSpeed, top * 1.145f);
    EXPECT_FLOAT_EQ(vehicle->tuning.drivetrain.torqueCurve[1].y, torque * 1.58f);
    EXPECT_LT(gauge->fillAmount(), 1.0f);
    // One second into the 1.9 s the tank still burns; after the next it has run dry and refilled
    // for about 0.1 s of 12, far below what a new burn needs.
    h.runFor(1.0);
    EXPECT_TRUE(boost->tank().burning);
    h.runFor(1.0);
    EXPECT_FALSE(boost->tank().burning);
    // Compared exactly: the old values must come back as they were, with no rounding left from
    // scaling up and down.
    EXPECT_EQ(vehicle->tuning.drivetrain.maxSpeed, top);
    EXPECT_EQ(vehicle->tuning.drivetrain.torqueCurve[1].y, torque);
    // Too little to burn again at once; full again 12 s after it ran dry.
    GetParam().press(h);
    h.step();
    GetParam().release(h);
    h.step();
    EXPECT_FALSE(boost->tank().burning);
    h.runFor(12.0);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, NitroBoostPress,
    testing::Values(
        NitroPress{"LeftShift", [](Harness& h) { h.pressKey("left shift"); },
                   [](Harness& h) { h.releaseKey("left shift"); }},
        NitroPress{"RightShift", [](Harness& h) { h.pressKey("right shift"); },
                   [](Harness& h) { h.releaseKey("right shift"); }},
        NitroPress{"ControllerX", [](Harness& h) { h.engine().input().pressGamepadButton("x"); },
                   [](Harness& h) { h.engine().input().releaseGamepadButton("x"); }},
        NitroPress{"HudButton",
                   [](Harness& h) {
                       h.find("CustomCanvas/N2OButton")->getComponent<ui::Button>()->clicked();
                   },
                   [](Harness&) {}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw
