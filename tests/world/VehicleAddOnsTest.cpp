/*
 * Tests the components that dress up a vehicle: brake lights, tyre smoke, skid marks, the hood
 * camera's cabin and the indicator. Each scene holds a stripped-down vehicle with just the parts
 * the component needs. The tests set inputs directly, such as brakeInput, the camera mode or the
 * vehicle's position, run a few harness steps where the component reacts per frame, and read the
 * visible result. Static rules such as lightsAfter, markStrength and markPoint are called without
 * a scene.
 */
#include "WorldScene.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "world/CustomSkidMarks.h"
#include "world/IndicatorController.h"
#include "world/LightsController.h"
#include "world/SmokeIntanition.h"

#include <gtest/gtest.h>
#include <optional>

namespace tw {
namespace {

using test::WorldScene;

TEST(BrakeLightRules, LightsSwitchOnAnyBrakeAndOffOnlyAtZero) {
    struct Case {
        bool on;
        float brake;
        bool after;
    };
    // Only a value above zero switches the lights on, and only exactly zero switches them off. So
    // 1e-6 already lights them, and -0.1 leaves either state as it was.
    const Case cases[] = {{false, 0.0f, false}, {false, 0.5f, true},  {true, 0.2f, true},
                          {true, 0.0f, false},  {true, 1.0f, true},   {false, 1e-6f, true},
                          {true, -0.1f, true},  {false, -0.1f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LightsController::lightsAfter(c.on, c.brake), c.after)
            << "on " << c.on << ", brake " << c.brake;
    }
}

// A vehicle with two brake lights; its car controller has no body, so the test sets the brake.
class BrakeLightsTest : public testing::Test {
protected:
    // The LightsController sits on the child "Rear" and has no field for the car, so it must find
    // the CarController on its parent. The lights are its siblings, linked by id.
    BrakeLightsTest()
        : scene_(R"({"name": "Vehicle", "components": [{"type": "CarController"}],
         "children": [{"name": "Rear", "components": [{"type": "LightsController",
                          "fields": {"Lights": [{"ref": "l1"}, {"ref": "l2"}]}}]},
                      {"name": "Light1", "id": "l1"}, {"name": "Light2", "id": "l2"}]})",
                 {.player = false}) {}

    // The value stays on the controller until the next call, so one step after it is enough for
    // the lights to follow.
    void brake(float b) {
        scene_.component<kits::CarController>("Vehicle")->brakeInput = b;
        scene_.harness().step();
    }
    bool lit(std::string_view light) {
        // Looks the light up through the vehicle's transform, because scene_.find() gives null for
        // an object that is switched off.
        return scene_.find("Vehicle")->transform().find(light)->object().activeSelf();
    }

    WorldScene scene_;
};

TEST_F(BrakeLightsTest, TheLightsStartOff) {
    // The scene leaves both light objects active, so finding them off shows that the controller
    // switched them off at the start.
    EXPECT_FALSE(lit("Light1"));
    EXPECT_FALSE(lit("Light2"));
    EXPECT_FALSE(scene_.component<LightsController>("Vehicle/Rear")->isLightOn);
}

TEST_F(BrakeLightsTest, EasingOffTheBrakeKeepsThemOnUntilItIsReleased) {
    brake(0.5f);
    EXPECT_TRUE(lit("Light1"));
    EXPECT_TRUE(lit("Light2"));
    // Falling from 0.5 to 0.2 is still braking, so the lights must not follow the change in
    // pressure.
    brake(0.2f);
    EXPECT_TRUE(lit("Light1"));
    brake(0.0f);
    EXPECT_FALSE(lit("Light1"));
    EXPECT_FALSE(lit("Light2"));
}

TEST_F(BrakeLightsTest, TheyAreSwitchedOnlyWhenTheBrakeChangesBetweenZeroAndNot) {
    brake(0.5f);
    // Something else puts one out: a steady brake does not switch it on again.
    scene_.find("Vehicle")->transform().find("Light2")->object().setActive(false);
    // Going from 0.5 to 0.7 crosses no zero, so the controller leaves the lights alone and the one
    // put out stays out.
    brake(0.7f);
    EXPECT_FALSE(lit("Light2"));
    // Passing through zero makes the next 0.3 a fresh switch-on, which lights both again.
    brake(0.0f);
    brake(0.3f);
    EXPECT_TRUE(lit("Light2"));
}

// A vehicle with two wheels, a skid sound and the smoke template.
class SmokeTest : public testing::Test {
protected:
    // The vehicle stands at x = 5 and its wheels are offset from it, so smoke left at the world's
    // origin or at the vehicle would not be at a wheel's centre.
    SmokeTest()
        : scene_(R"({"name": "Vehicle", "position": [5, 0, 0],
         "components": [{"type": "SmokeIntanition", "fields": {
             "allWheelColliders": [{"ref": "w1"}, {"ref": "w2"}],
             "audioSkidMarks": {"ref": "skid"}, "wheelSmoke": {"template": "Smoke"}}}],
         "children": [{"name": "Wheel1", "id": "w1", "position": [1, 0, 1],
                       "components": [{"type": "WheelCollider"}]},
                      {"name": "Wheel2", "id": "w2", "position": [-1, 0, 1],
                       "components": [{"type": "WheelCollider"}]},
                      {"name": "Skid", "id": "skid", "components": [{"type": "AudioSource"}]}]})",
                 {.player = false,
                  .templates = {{"Smoke", R"({"root": {"name": "Smoke", "components": [
                      {"type": "ParticleSystem", "fields": {"emissionRate": 50}}]}})"}}}) {}

    SmokeIntanition& smoke() { return *scene_.component<SmokeIntanition>("Vehicle"); }
    bool smoking() {
        // The flags start opposed, so an empty list leaves all true and any false and fails the
        // check below instead of passing as smoking.
        bool all = true;
        bool any = false;
        for (const Handle<ParticleSystem>& p : smoke().wheelParticles) {
            all = all && p->enableEmission;
            any = any || p->enableEmission;
        }
        EXPECT_EQ(all, any) << "every wheel smokes, or none";
        return all;
    }
    float skidVolume() { return scene_.component<audio::AudioSource>("Vehicle/Skid")->volume(); }

    WorldScene scene_;
};

TEST_F(SmokeTest, EachWheelGetsItsOwnSmokeAtItsCentre) {
    ASSERT_EQ(smoke().wheelParticles.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const ParticleSystem& p = *smoke().wheelParticles[static_cast<std::size_t>(i)];
        const auto& wheel = *smoke().allWheelColliders[static_cast<std::size_t>(i)];
        // Parented to the wheel at local zero, the smoke moves along with it and needs no placing
        // per frame.
        EXPECT_EQ(p.transform().parent(), &wheel.transform());
        EXPECT_TRUE(test::near(p.transform().localPosition(), Vec3(0)));
    }
}

TEST_F(SmokeTest, ActivationSmokesForABitOverASecondWithAFadingSkid) {
    // Nothing is triggered here: building the scene activates the vehicle, and that alone starts
    // the burst.
    EXPECT_TRUE(smoking());
    EXPECT_NEAR(skidVolume(), 1.0f, 0.05f);
    scene_.harness().runFor(0.5);
    // The volume falls evenly from 1 and would reach zero after one second, so half of it is left
    // after 0.5 s.
    EXPECT_NEAR(skidVolume(), 0.5f, 0.05f);
    EXPECT_TRUE(smoking());
    // At 1.25 s in total both the fade and the smoke must be over. The volume is compared with
    // exactly zero, so it has to settle there.
    scene_.harness().runFor(0.75);
    EXPECT_FALSE(smoking());
    EXPECT_EQ(skidVolume(), 0.0f);
}

TEST_F(SmokeTest, ReactivatingTheVehicleReplaysTheBurst) {
    scene_.harness().runFor(2.0);
    ASSERT_FALSE(smoking());
    SceneObject& vehicle = *scene_.find("Vehicle");
    vehicle.setActive(false);
    vehicle.setActive(true);
    EXPECT_TRUE(smoking());
    // No step has run since the vehicle came back, so the volume is exactly 1 and needs no
    // tolerance.
    EXPECT_EQ(skidVolume(), 1.0f);
    // Reactivation must reuse the particle systems; making new ones would leave four in the list.
    EXPECT_EQ(smoke().wheelParticles.size(), 2u);
    scene_.harness().runFor(1.3);
    EXPECT_FALSE(smoking());
}

// One wheel on a body resting on the ground, with or without the scene's skid-mark manager.
std::string skidScene(bool manager) {
    // The ground box is 1 high and centred at -0.5, so its top lies at y = 0. The wheel hangs at
    // 0.6 and reaches 0.5 + 0.3 = 0.8 down, so it touches. Gravity is off, which keeps the body
    // from falling when a test lifts it.
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
        {"name": "Vehicle", "position": [0, 0.6, 0],
         "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "mass": 500}}],
         "children": [{"name": "Wheel", "components": [
             {"type": "WheelCollider", "fields": {"radius": 0.5, "suspensionDistance": 0.3}},
             {"type": "CustomSkidMarks"}]}]})";
    if (manager) {
        // The objects form a bare list without brackets, so an added one has to bring its own
        // comma.
        objects += R"(, {"name": "Skidmarks", "components": [{"type": "SkidMarks"}]})";
    }
    return objects;
}

class SkidMarksTest : public testing::Test {
protected:
    static void driveTo(WorldScene& scene, const Vec3& position) {
        // The vehicle is placed directly, with no motor or steering, and the steps that follow let
        // the wheel take in its new contact before a test reads it.
        scene.find("Vehicle")->transform().setPosition(position);
        scene.harness().step(2);
    }
};

TEST_F(SkidMarksTest, WithoutAManagerTheWheelSaysSoOnceAndNeverDraws) {
    WorldScene scene(skidScene(false), {.player = false});
    scene.harness().runFor(0.5);
    // Half a second covers many frames, so a count of one shows that the message is not repeated.
    // An index of -1 stands for no mark.
    EXPECT_EQ(scene.harness().logged("no skid-mark manager"), 1);
    EXPECT_EQ(scene.harness().logged("Point "), 0);
    EXPECT_EQ(scene.component<CustomSkidMarks>("Vehicle/Wheel")->lastSkidmark, -1);
}

TEST_F(SkidMarksTest, AGroundedWheelLaysOneChainedTrackAtFullStrength) {
    WorldScene scene(skidScene(true), {.player = false});
    auto& wheel = *scene.component<CustomSkidMarks>("Vehicle/Wheel");
    // Without contact no mark would be laid, so a poor starting height is caught here and not
    // mistaken for a fault in the marks.
    ASSERT_TRUE(wheel.wheelCollider->isGrounded());
    // Holds the index from the previous round, not the very first one, and is empty in the first
    // round, when there is nothing to compare with.
    std::optional<int> first;
    for (int i = 1; i <= 5; ++i) {
        driveTo(scene, Vec3(0, 0.6f, static_cast<float>(i)));
        ASSERT_GE(wheel.lastSkidmark, 0);
        if (first) {
            // Each move must give a higher index than the last, so a new mark is added each time.
            EXPECT_GT(wheel.lastSkidmark, *first);
        }
        first = wheel.lastSkidmark;
    }
    EXPECT_EQ(wheel.wheelSlipAmountSideways, 1.0f);
    EXPECT_EQ(wheel.wheelSlipAmountForward, 1.0f);
    // Full slip both ways gives 0.9, not 1.
    EXPECT_NEAR(CustomSkidMarks::markStrength(1.0f, 1.0f), 0.9f, 1e-6f);
    EXPECT_GT(scene.harness().logged("Point ("), 0);
    EXPECT_FALSE(scene.component<SkidMarks>("Skidmarks")->strip().mesh().indices.empty());
}

TEST_F(SkidMarksTest, AWheelInTheAirBreaksTheTrackInsteadOfMarkingTheOrigin) {
    WorldScene scene(skidScene(true), {.player = false});
    auto& wheel = *scene.component<CustomSkidMarks>("Vehicle/Wheel");
    driveTo(scene, Vec3(0, 0.6f, 3));
    ASSERT_GE(wheel.lastSkidmark, 0);
    // At a height of 30 the wheel is far out of reach of the ground, so the index must fall back
    // to -1.
    driveTo(scene, Vec3(0, 30, 6));
    EXPECT_EQ(wheel.lastSkidmark, -1);
    // Laying marks on the ground has already logged points, so the log is cleared before counting
    // those made in the air.
    scene.harness().clearLog();
    scene.harness().step(3);
    EXPECT_EQ(wheel.lastSkidmark, -1);
    EXPECT_EQ(scene.harness().logged("Point "), 0);
    // Back on the ground the track starts afresh.
    driveTo(scene, Vec3(0, 0.6f, 9));
    EXPECT_GE(wheel.lastSkidmark, 0);
}

TEST(SkidMarkRules, TheMarkSitsAStepsWorthOfTwoAlongEachAxisFromTheContact) {
    EXPECT_TRUE(
        test::near(CustomSkidMarks::markPoint(Vec3(1, 2, 3), 0.02f), Vec3(1.04f, 2.04f, 3.04f)));
    // Each number is written with one decimal, so 300.26 is rounded to 300.3.
    EXPECT_EQ(CustomSkidMarks::vectorText(Vec3(1.04f, -2.0f, 300.26f)), "(1.0, -2.0, 300.3)");
}

// A vehicle with a body of two renderers and a cabin, followed by the driving camera.
class HoodCameraTest : public testing::Test {
protected:
    // The camera follows the vehicle through playerCar, and that link decides whose cabin and body
    // react to the camera mode.
    HoodCameraTest()
        : scene_(R"({"name": "Camera", "components": [{"type": "Camera"},
                      {"type": "DrivingCamera", "fields": {"playerCar": {"ref": "car"}}}]},
        {"name": "Vehicle", "id": "car",
         "components": [{"type": "CarController"}, {"type": "HoodCameraManager", "fields": {
             "VehicleMain": [{"ref": "cab"}, {"ref": "bed"}], "hoodCameraEntities": [{"ref": "cabin"}]}}],
         "children": [{"name": "Cab", "id": "cab", "components": [{"type": "MeshRenderer"}]},
                      {"name": "Bed", "id": "bed", "components": [{"type": "MeshRenderer"}]},
                      {"name": "Cabin", "id": "cabin"}]})",
                 {.player = false}) {}

    bool bodyShown() {
        const bool cab = scene_.component<MeshRenderer>("Vehicle/Cab")->enabled();
        // The body's renderers have to switch together, so a half-hidden body fails here whichever
        // test asks.
        EXPECT_EQ(cab, scene_.component<MeshRenderer>("Vehicle/Bed")->enabled());
        return cab;
    }
    // The cabin is shown by switching its whole object on or off, while the body only has its
    // renderers switched.
    bool cabinShown() { return scene_.find("Vehicle/Cabin") != nullptr; }
    kits::DrivingCamera& camera() { return *scene_.component<kits::DrivingCamera>("Camera"); }

    WorldScene scene_;
};

TEST_F(HoodCameraTest, TheCabinShowsOnlyInTheFirstPersonView) {
    EXPECT_TRUE(bodyShown());
    EXPECT_FALSE(cabinShown());
    for (int m = 0; m < kits::kCameraModeCount; ++m) {
        const auto mode = static_cast<kits::CameraMode>(m);
        // The change has to reach the vehicle at once, since no step is run before the checks.
        camera().setCameraMode(mode);
        const bool firstPerson = mode == kits::CameraMode::FPS;
        EXPECT_EQ(bodyShown(), !firstPerson) << m;
        EXPECT_EQ(cabinShown(), firstPerson) << m;
    }
}

TEST_F(HoodCameraTest, ChangingTheViewOutOfFirstPersonRestoresTheBody) {
    camera().setCameraMode(kits::CameraMode::FPS);
    // Whichever mode follows first person, leaving it must undo both changes, the hidden body and
    // the shown cabin.
    camera().ChangeCamera();
    EXPECT_TRUE(bodyShown());
    EXPECT_FALSE(cabinShown());
}

TEST(HoodCameraStart, AVehicleFollowedInFirstPersonFromTheStartKeepsItsCabin) {
    // The cabins start the wrong way round on purpose: the followed vehicle's is off and must be
    // switched on, the other's is on and must be switched off. Starting them right would prove
    // nothing.
    WorldScene scene(R"({"name": "Camera", "components": [{"type": "Camera"},
            {"type": "DrivingCamera", "fields": {"playerCar": {"ref": "car"}, "cameraMode": "FPS"}}]},
        {"name": "Vehicle", "id": "car",
         "components": [{"type": "CarController"}, {"type": "HoodCameraManager", "fields": {
             "VehicleMain": [{"ref": "cab"}], "hoodCameraEntities": [{"ref": "cabin"}]}}],
         "children": [{"name": "Cab", "id": "cab", "components": [{"type": "MeshRenderer"}]},
                      {"name": "Cabin", "id": "cabin", "active": false}]},
        {"name": "Other", "id": "other",
         "components": [{"type": "HoodCameraManager", "fields": {
             "VehicleMain": [{"ref": "otherCab"}], "hoodCameraEntities": [{"ref": "otherCabin"}]}}],
         "children": [{"name": "Cab", "id": "otherCab", "components": [{"type": "MeshRenderer"}]},
                      {"name": "Cabin", "id": "otherCabin"}]})",
                     {.player = false});
    // Read straight after the scene is built, so the start-up alone has to have picked up the
    // camera's mode.
    EXPECT_FALSE(scene.component<MeshRenderer>("Vehicle/Cab")->enabled());
    EXPECT_NE(scene.find("Vehicle/Cabin"), nullptr);
    // A vehicle the camera does not follow hides its cabin before its first frame.
    EXPECT_TRUE(scene.component<MeshRenderer>("Other/Cab")->enabled());
    EXPECT_EQ(scene.find("Other/Cabin"), nullptr);
}

TEST(IndicatorTest, HiddenForTheLevelOnlyWhenTheSavedModeIsOne) {
    struct Case {
        bool save;
        int mode;
        bool shown;
    };
    // The last case has no save, so its mode of 1 is never written anywhere and the indicator must
    // stay.
    const Case cases[] = {{true, 1, false}, {true, 0, true}, {true, 2, true}, {false, 1, true}};
    for (const Case& c : cases) {
        WorldScene scene("", {.player = false, .save = c.save});
        // The controller is touched only in the cases that asked for a save.
        if (c.save) {
            PlayerDataController::Instance->playerData.CurrentMode = c.mode;
        }
        // The indicator is made after the mode is set, so its component already finds the right
        // value when it starts. The reference kept here can still be read once the object is off.
        SceneObject& indicator = scene.harness().create("Indicator");
        indicator.addComponent<IndicatorController>();
        scene.harness().step(3);
        EXPECT_EQ(indicator.activeSelf(), c.shown) << "save " << c.save << ", mode " << c.mode;
    }
}

} // namespace
} // namespace tw
