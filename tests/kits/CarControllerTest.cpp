/*
 * Drives vehicles from the templates over flat ground, slopes and obstacles, and checks how the
 * car controller reacts. The fixture lays the ground and names the water and cargo tags in the
 * shared driving settings, which the vehicles in the scene have in common. Input comes from
 * simulated keys, a game controller or external inputs, and the harness then steps the scene
 * before a test reads the car's state. Most scenes start with the vehicle dropped from a small
 * height, facing +z, so positive x is to its right.
 */
#include "KitScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "kits/vehicle/DrivingSettings.h"
#include "kits/vehicle/TouchButtons.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tw::kits {
namespace {

class CarControllerScene : public test::KitScene {
protected:
    CarControllerScene() {
        ground();
        h->part<DrivingSettings>().waterTag = "Water";
        h->part<DrivingSettings>().cargoTag = "Goods";
    }

    // A trigger reports contact without blocking, so a vehicle can drive through the box. The tag
    // decides whether it counts as water.
    SceneObject& trigger(const std::string& name, const std::string& tag, const Vec3& at,
                         const Vec3& size) {
        SceneObject& o = box(name, at, size);
        o.setTag(tag);
        o.getComponent<BoxCollider>()->setTrigger(true);
        return o;
    }
    // Releases the key at the end but leaves canControl on, so the car still listens to the player
    // afterwards.
    void drive(CarController& car, float seconds) {
        car.canControl = true;
        h.pressKey("up");
        h.runFor(seconds);
        h.releaseKey("up");
    }
};

TEST_F(CarControllerScene, TellsTheGameOnceForEachWaterVolumeItEnters) {
    std::vector<std::string> wet;
    h->part<DrivingSettings>().onEnteredWater = [&](CarController& car) {
        wet.push_back(car.object().name());
    };
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    // A pond the truck drives through, and a marker that is a trigger without the tag.
    trigger("Pond", "Water", Vec3(0, 0.5f, 25), Vec3(20, 2, 6));
    trigger("Marker", "Untagged", Vec3(0, 0.5f, 12), Vec3(20, 2, 4));
    drive(car, 4.0f);
    // The pond spans z = 22 to 28. Past 35 the truck has left it, which the second entry below
    // depends on.
    ASSERT_GT(car.transform().position().z, 35.0f);
    // The body and the trigger box both went in: still one report.
    EXPECT_EQ(wet, std::vector<std::string>{car.object().name()});

    // Back through it again: a second entry.
    car.canControl = true;
    h.pressKey("down");
    // Stops as soon as the truck is back before z = 15, clear of the pond's near edge at 22.
    EXPECT_TRUE(h.runUntil([&] { return car.transform().position().z < 15.0f; }, 30.0));
    h.releaseKey("down");
    EXPECT_EQ(wet.size(), 2u);
}

TEST_F(CarControllerScene, WaterWithoutAHookIsHarmless) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    trigger("Pond", "Water", Vec3(0, 0.5f, 20), Vec3(20, 2, 8));
    drive(car, 4.0f);
    // The pond ends at z = 24, so the truck has gone in with no callback set.
    EXPECT_GT(car.transform().position().z, 25.0f);
}

TEST_F(CarControllerScene, CrashesCountButNotAgainstTheCargo) {
    // Two trucks side by side, each driven into a heavy block: one block is cargo.
    CarController& intoWall = vehicle("PlainTruck", Vec3(-20, 1.5f, 0));
    CarController& intoGoods = vehicle("PlainTruck", Vec3(20, 1.5f, 0));
    box("Wall", Vec3(-20, 1.5f, 30), Vec3(8, 3, 1));
    box("Crate", Vec3(20, 1.5f, 30), Vec3(8, 3, 1)).setTag("Goods");
    std::vector<SceneObject*> hit;
    Connection listening = intoWall.onCrash([&](float impact, SceneObject* other) {
        EXPECT_GT(impact, intoWall.minCrashSpeed);
        hit.push_back(other);
    });
    // drive() gives control only to the car it is passed. With this set as well, the one held key
    // moves both trucks.
    intoGoods.canControl = true;
    drive(intoWall, 8.0f);
    EXPECT_GE(intoWall.crashCount(), 1);
    ASSERT_FALSE(hit.empty());
    EXPECT_EQ(hit.front()->name(), "Wall");
    EXPECT_EQ(intoGoods.crashCount(), 0);
    // Both really were stopped by their block.
    EXPECT_LT(intoWall.transform().position().z, 30.0f);
    EXPECT_LT(intoGoods.transform().position().z, 30.0f);
}

TEST_F(CarControllerScene, ResettingHoldsEveryVehicleAndIgnoresCrashes) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    // Lets the truck settle first, so its own landing is over before any crash is counted.
    h.step(50);
    // Drops a 200 kg crate from 6 m above the truck. The fall takes a little over a second at
    // normal gravity, so 2 s is enough for it to land. The crate is then removed, so that it can't
    // touch the truck during the next drop.
    const auto dropCrate = [&](const std::string& name) {
        SceneObject& crate = box(name, car.transform().position() + Vec3(0, 6, 0), Vec3(1.0f));
        crate.addComponent<Rigidbody>().setMass(200.0f);
        h.runFor(2.0f);
        h->destroy(crate);
        h.step();
    };
    h->part<DrivingSettings>().resetting = true;
    drive(car, 2.0f);
    EXPECT_LT(car.speed, 1.0f);
    // Full brake although no brake key was pressed: resetting overrides the player's throttle.
    EXPECT_EQ(car.brakeInput, 1.0f);
    dropCrate("WhileResetting");
    EXPECT_EQ(car.crashCount(), 0);
    h->part<DrivingSettings>().resetting = false;
    dropCrate("Afterwards");
    // The same drop now counts, which shows that the zero above came from the flag and not from
    // too soft a hit.
    EXPECT_EQ(car.crashCount(), 1);
}

TEST_F(CarControllerScene, AComputerDriverSteersThroughExternalInputs) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    car.externalController = true;
    VehicleInputs in;
    in.throttle = 1.0f;
    in.steer = 1.0f;
    // Set once and not repeated: the inputs have to stay in force for the whole three seconds.
    car.setExternalInputs(in);
    h.pressKey("down"); // the player's keys are not for this car
    h.runFor(3.0f);
    EXPECT_GT(car.speed, 10.0f);
    EXPECT_GT(car.transform().position().x, 1.0f); // turned right
    EXPECT_FALSE(car.reversing);
}

TEST_F(CarControllerScene, DrivesWithAGameController) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    car.canControl = true;
    h->input().setGamepadAxis("righttrigger", 1.0f);
    h->input().setGamepadAxis("leftx", -0.8f);
    h.runFor(3.0f);
    EXPECT_GT(car.speed, 10.0f);
    EXPECT_LT(car.transform().position().x, -1.0f); // stick left, turned left
    h->input().setGamepadAxis("righttrigger", 0.0f);
    h->input().setGamepadAxis("leftx", 0.05f); // inside the dead zone
    h->input().pressGamepadButton("a");
    h.step();
    EXPECT_EQ(car.handbrakeInput, 1.0f);
    EXPECT_EQ(car.throttleInput, 0.0f);
    // Exactly zero: a deflection of 0.05 is dropped, not merely scaled down.
    EXPECT_EQ(car.lastInputs().steer, 0.0f);
}

TEST_F(CarControllerScene, TheEngineSoundsFollowTheRevs) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    h.step(10);
    ASSERT_TRUE(car.engineSoundIdle && car.engineSoundRev);
    // The volume at rest is the baseline. As the revs climb, the idle sound has to fall below it
    // while the rev sound rises from silence.
    const float idleVolume = car.engineSoundIdle->volume();
    EXPECT_EQ(car.engineSoundRev->volume(), 0.0f);
    EXPECT_FLOAT_EQ(car.engineSoundIdle->pitch(), 1.0f);
    car.canControl = true;
    h.pressKey("up");
    h.runFor(2.5);
    ASSERT_GT(car.engineRPM, 3000.0f);
    EXPECT_LT(car.engineSoundIdle->volume(), idleVolume);
    EXPECT_GT(car.engineSoundRev->volume(), 0.2f);
    EXPECT_GT(car.engineSoundRev->pitch(), 1.0f);
}

TEST_F(CarControllerScene, AParkedVehicleHoldsOnASlope) {
    const float angle = glm::radians(10.0f);
    // Turning by -10 degrees about the right axis raises the +z end, so the truck stands with its
    // nose uphill and gravity pulls it backwards.
    box("Slope", Vec3(0, 0, 0), Vec3(20, 1, 40), glm::angleAxis(-angle, kRight));
    CarController& car = vehicle("PickUpTruck", Vec3(0, 2.5f, 0));
    h.runFor(1.0);
    // Measured only after a second, so the drop onto the slope doesn't count as rolling.
    const Vec3 settled = car.transform().position();
    h.runFor(6.0);
    EXPECT_LT(glm::length(car.transform().position() - settled), 0.3f);
    // Nobody has control of this car, so the handbrake came on by itself.
    EXPECT_EQ(car.handbrakeInput, 1.0f);
    // Knocked, it holds again instead of rolling off.
    car.rigidbody()->addForce(Vec3(0, 0, 2000), ForceMode::Impulse);
    h.runFor(3.0);
    EXPECT_LT(car.speed, 0.5f);
}

TEST_F(CarControllerScene, WheelModelsFollowTheirWheels) {
    CarController& car = vehicle("PlainTruck", Vec3(0, 1.5f, 0));
    drive(car, 2.0f);
    for (const CarWheel& w : car.wheels) {
        ASSERT_TRUE(w.collider && w.model);
        Vec3 position;
        Quat rotation;
        w.collider->getWorldPose(position, rotation);
        EXPECT_LT(glm::length(w.model->transform().position() - position), 1e-3f);
        // Resting on the ground: the wheel centre one radius up.
        EXPECT_NEAR(position.y, w.collider->radius(), 0.05f);
    }
}

// The wheel components report what the driving physics puts on their wheels.
TEST_F(CarControllerScene, WheelCollidersReadTheDrivenTorqueAndSteering) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    car.canControl = true;
    h.pressKey("up");
    h.pressKey("right");
    h.runFor(1.0f);
    float motor = 0.0f;
    float steer = 0.0f;
    for (const CarWheel& w : car.wheels) {
        ASSERT_TRUE(w.collider);
        ASSERT_NE(w.collider->physicsWheel(), nullptr);
        // Exact equality, since the component should report the physics wheel's own value.
        EXPECT_EQ(w.collider->motorTorque(), w.collider->physicsWheel()->motorTorque());
        EXPECT_EQ(w.collider->steerAngle(), w.collider->physicsWheel()->steerAngle());
        // Keeps the largest value over the wheels, because not every wheel has to be driven or
        // steered. Steering right is positive, so a turn to the left would leave steer at 0.
        motor = std::max(motor, w.collider->motorTorque());
        steer = std::max(steer, w.collider->steerAngle());
    }
    EXPECT_GT(motor, 100.0f);
    EXPECT_GT(steer, 1.0f);
    h.releaseKey("up");
    h.releaseKey("right");
    // The throttle is released first, so the torque read below comes from the handbrake key alone.
    h.pressKey("space");
    h.step(5);
    float brake = 0.0f;
    for (const CarWheel& w : car.wheels) {
        brake = std::max(brake, w.collider->brakeTorque());
    }
    EXPECT_GT(brake, 100.0f);
}

TEST_F(CarControllerScene, SwitchedOffAndOnItDrivesAgain) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    drive(car, 1.0f);
    car.object().setActive(false);
    h.step();
    // Switching the object off discards its dynamics, so a pointer from before must not be kept.
    // Another set has to exist once it drives again.
    EXPECT_EQ(car.dynamics(), nullptr);
    car.object().setActive(true);
    drive(car, 2.0f);
    EXPECT_NE(car.dynamics(), nullptr);
    EXPECT_GT(car.speed, 10.0f);
}

// One way of holding the touch controls off. The lambdas below capture nothing, so they convert to
// this plain function pointer.
struct HeldControls {
    const char* name;
    void (*hold)(TouchButtons&);
};

class KeyboardWithHeldControls : public CarControllerScene,
                                 public testing::WithParamInterface<HeldControls> {};

// Before the start of a run the scene holds its touch controls off; the keyboard and the game
// controller must not drive the vehicle past them.
TEST_P(KeyboardWithHeldControls, DrivesOnlyOnceTheControlsAreBack) {
    CarController& car = vehicle("PickUpTruck", Vec3(0, 1.5f, 0));
    car.canControl = true;
    auto& controls = h.create("TouchControls").addComponent<TouchButtons>();
    GetParam().hold(controls);
    // Key and trigger stay held through both phases, so the car must pull away once the controls
    // return, without a fresh press.
    h.pressKey("up");
    h->input().setGamepadAxis("righttrigger", 1.0f);
    h.runFor(2.0f);
    EXPECT_EQ(car.throttleInput, 0.0f);
    EXPECT_LT(car.speed, 1.0f);

    // Undoes both kinds of hold whichever was applied, so one body serves all three cases.
    controls.setEnabled(true);
    controls.EnableControls();
    h.runFor(2.0f);
    EXPECT_GT(car.throttleInput, 0.0f);
    EXPECT_GT(car.speed, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Holds, KeyboardWithHeldControls,
                         testing::Values(HeldControls{"controls_disabled",
                                                      [](TouchButtons& c) { c.DisableControls(); }},
                                         HeldControls{"component_disabled",
                                                      [](TouchButtons& c) { c.setEnabled(false); }},
                                         HeldControls{"both",
                                                      [](TouchButtons& c) {
                                                          c.DisableControls();
                                                          c.setEnabled(false);
                                                      }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tw::kits
