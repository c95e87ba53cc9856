/*
 * Checks the extras of the real level scene: vehicle add-ons, the gate, the vehicle switch point
 * and the look of each environment. Most tests call load for a level, then teleport the player's
 * vehicle onto a trigger spot and check what changed a few frames later. The level number and mode
 * are process-wide values that have to be set before the scene loads. The rules for choosing a
 * look are tested without a scene.
 */
#include "WorldScene.h"
#include "app/GameTypes.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSettings.h"
#include "kits/vehicle/CarController.h"
#include "level/LevelTerrain.h"
#include "level/PlayerVehicleManager.h"
#include "services/ProcessServices.h"
#include "world/CustomSkidMarks.h"
#include "world/Headlights.h"
#include "world/HoodCameraManager.h"
#include "world/LevelLook.h"
#include "world/LightsController.h"
#include "world/OpenGate.h"
#include "world/SmokeIntanition.h"
#include "world/VehicleSwitcher.h"
#include "world/WaterWheel.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The game's level scene with the process-wide services, level `n` in level mode.
class LevelExtrasTest : public testing::Test {
protected:
    void load(int n) {
        app::registerGameTypes();
        HarnessOptions options;
        options.sceneFolder = TARNWHEEL_SOURCE_DIR "/scenes";
        options.assetFolder = TARNWHEEL_SOURCE_DIR "/assets";
        // A test may call load several times, and each call replaces the whole harness. Pointers
        // into the previous scene are invalid from here on.
        harness_ = std::make_unique<Harness>(options);
        ASSERT_NE(createProcessServices(harness_->engine()), nullptr);
        MConstants::CurrentLevelNumber = n;
        MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
        ASSERT_TRUE(harness_->loadScene(MConstants::Env_1));
        // Two frames let the scene's objects start before a test looks at them.
        harness_->step(2);
    }
    // The run flags are static and would otherwise reach the next test in this process.
    void TearDown() override {
        MConstants::isGameOver = false;
        MConstants::isPlayerWin = false;
        MConstants::isGameStarted = false;
    }
    // Asks the manager anew on each call, so the answer changes once a vehicle has been switched.
    kits::CarController& player() { return *PlayerVehicleManager::instance->playerVehicle(); }
    // Puts the player's vehicle on the spot at rest and runs a few frames.
    void teleport(const Vec3& at) {
        player().rigidbody()->setVelocity(Vec3(0));
        player().transform().setPosition(at);
        harness_->step(3);
    }

    std::unique_ptr<Harness> harness_;
};

TEST_F(LevelExtrasTest, EveryVehicleCarriesItsAddOns) {
    struct Case {
        int level;
        bool waterWheels;
    };
    // The plain truck, the pick-up, the tank and the model truck.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}, Case{5, true}}) {
        load(c.level);
        SceneObject& car = player().object();
        EXPECT_NE(car.getComponent<LightsController>(), nullptr) << c.level;
        EXPECT_NE(car.getComponent<HoodCameraManager>(), nullptr) << c.level;
        const auto* smoke = car.getComponent<SmokeIntanition>();
        ASSERT_NE(smoke, nullptr) << c.level;
        // One smoke effect is expected per wheel, whatever number of wheels the vehicle has.
        EXPECT_EQ(smoke->wheelParticles.size(), player().wheels.size()) << c.level;
        for (const kits::CarWheel& wheel : player().wheels) {
            const auto* marks = wheel.collider->object().getComponent<CustomSkidMarks>();
            ASSERT_NE(marks, nullptr) << c.level;
            EXPECT_TRUE(marks->skidmarks) << c.level;
            // Comparing presence with the expected flag checks both ways: the component must be
            // there on levels 2 and 5 and must be missing on 1 and 3.
            EXPECT_EQ(wheel.collider->object().getComponent<WaterWheel>() != nullptr, c.waterWheels)
                << c.level;
        }
        EXPECT_EQ(harness_->logged("no skid-mark manager"), 0) << c.level;
    }
}

TEST_F(LevelExtrasTest, TheGateOfLevelOneOpensAsTheVehicleArrives) {
    load(1);
    auto* gate = harness_->engine().findObjectOfType<OpenGate>();
    ASSERT_NE(gate, nullptr);
    Animator* wing = gate->gate1->getComponent<Animator>();
    // The wing's animator is off until the vehicle arrives; if it were already on, the gate would
    // open at level start.
    EXPECT_FALSE(wing->enabled());
    teleport(gate->transform().position());
    EXPECT_TRUE(wing->enabled());
    EXPECT_TRUE(gate->gate2->getComponent<Animator>()->enabled());
    // Gives the opening movement time to finish before the angle is compared.
    harness_->runFor(1.6);
    EXPECT_NEAR(gate->gate1->transform().localEulerAngles().y, 260.0f, 0.5f);
}

TEST_F(LevelExtrasTest, TheSwitchPointOfLevelNineHandsOverTheParkedTruck) {
    load(9);
    auto* point = harness_->engine().findObjectOfType<VehicleSwitcher>();
    ASSERT_NE(point, nullptr);
    kits::CarController* parked = point->currentCarController.get();
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(parked->canControl);
    // Both vehicles are remembered before the teleport, because player() returns the parked truck
    // afterwards.
    kits::CarController* first = &player();
    teleport(point->transform().position());
    EXPECT_EQ(PlayerVehicleManager::instance->playerVehicle(), parked);
    EXPECT_TRUE(parked->canControl);
    EXPECT_FALSE(first->object().activeSelf());
}

TEST_F(LevelExtrasTest, UnderTheAutopilotTheFirstTruckIsPutAwayAsWell) {
    load(9);
    auto* point = harness_->engine().findObjectOfType<VehicleSwitcher>();
    kits::CarController* first = &player();
    // A computer driver has the controls, as the headless autopilot does.
    first->canControl = false;
    // With canControl off and an external driver set, the vehicle looks much like a parked one.
    // The handover must still recognise it as the current vehicle and deactivate it.
    first->externalController = true;
    teleport(point->transform().position());
    EXPECT_EQ(PlayerVehicleManager::instance->playerVehicle(), point->currentCarController.get());
    EXPECT_FALSE(first->object().activeSelf());
}

TEST(LevelLookRules, ALevelTakesItsEnvironmentsLookAndTheNightLevelsTheNight) {
    LevelLook look;
    // Six looks are enough for the highest index used below, 5. The expected values are pointers
    // into this vector, so it must not be resized until the loop is done.
    look.looks.resize(6);
    look.nightLevels = {13};
    using Env = MConstants::LVL_ENV;
    using Mode = MConstants::GAME_MODES;
    struct Case {
        Mode mode;
        int level;
        Env environment;
        const LevelPalette* expected;
    };
    const Case cases[] = {
        {Mode::LEVEL, 1, Env::SUMMER_04, &look.looks[0]},
        {Mode::LEVEL, 5, Env::WINTER_04, &look.looks[2]},
        {Mode::LEVEL, 11, Env::AUTOMN_05, &look.looks[5]},
        {Mode::LEVEL, 13, Env::WINTER_05, &look.night},
        // Free mode has no level of its own: the first look, never the night.
        {Mode::FREE, 13, Env::WINTER_05, &look.looks[0]},
    };
    for (const Case& c : cases) {
        // Pointers are compared, so the very look in the list must be chosen, not one with equal
        // colours. Level 13 takes the night in level mode although its environment is a winter
        // one.
        EXPECT_EQ(LevelLook::choose(look, c.mode, c.level, c.environment), c.expected) << c.level;
    }
    // WINTER_04 maps to index 2, which a list of two no longer has, so the choice is null instead
    // of a read past the end.
    look.looks.resize(2);
    EXPECT_EQ(LevelLook::choose(look, Mode::LEVEL, 5, Env::WINTER_04), nullptr);
}

TEST_F(LevelExtrasTest, ThreeSeasonsAndTheNight) {
    struct Case {
        int level;
        bool snow;
        bool headlights;
    };
    std::vector<Color> grass;
    std::vector<Color> skies;
    // One level per look: summer, autumn, winter and the night level, which has both snow and
    // headlights.
    for (const Case c : {Case{1, false, false}, Case{3, false, false}, Case{5, true, false},
                         Case{13, true, true}}) {
        load(c.level);
        const LevelLook& look = *LevelLook::instance;
        // The look is dereferenced in the checks that follow, so a missing one has to end the test
        // here.
        ASSERT_NE(look.applied(), nullptr) << c.level;
        // The terrain was built with the look's colours.
        EXPECT_EQ(LevelTerrain::instance->grassColor, look.applied()->grassColor) << c.level;
        EXPECT_EQ(harness_->engine().findObjectOfType<RenderSettings>()->skyZenith,
                  look.applied()->skyZenith)
            << c.level;
        EXPECT_EQ(look.snow->activeSelf(), c.snow) << c.level;
        const auto* lights = player().object().getComponent<Headlights>();
        ASSERT_NE(lights, nullptr) << c.level;
        for (const Handle<SceneObject>& beam : lights->beams) {
            EXPECT_EQ(beam->activeSelf(), c.headlights) << c.level;
        }
        // Colours are stored by value, because the next load destroys the scene they came from.
        grass.push_back(look.applied()->grassColor);
        skies.push_back(look.applied()->skyZenith);
    }
    // Summer, autumn, winter and night each look their own.
    for (std::size_t i = 0; i < grass.size(); ++i) {
        // Four looks make six pairs. A pair passes if either the grass or the sky differs, so two
        // levels may share one of them but not both.
        for (std::size_t j = i + 1; j < grass.size(); ++j) {
            EXPECT_TRUE(grass[i] != grass[j] || skies[i] != skies[j]) << i << " " << j;
        }
    }
}

} // namespace
} // namespace tw
