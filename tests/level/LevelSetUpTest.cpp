/*
 * Checks the state of a level scene just after loading, and how vehicle resets and computer cars
 * behave from there. Whatever a test needs in the static MConstants fields is written before its
 * RuleScene is built, because that constructor loads the scene. Save data goes in through the
 * lambda given to the same constructor. Results are read back through the LevelsManager and
 * PlayerVehicleManager instances. The fixtures reset the statics before and after each test, so no
 * value leaks into the next one.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "kits/computercar/ComputerCar.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "kits/vehicle/DrivingSettings.h"
#include "level/CheckPoint.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <set>
#include <string>

namespace tw {
namespace {

using test::RuleScene;

class LevelSetUpTest : public testing::Test {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

// A number from 1 to 15 is played as it stands, even beyond lastUnlocked: 8 with only level 1
// unlocked stays 8. A number outside that range falls back to lastUnlocked, capped at 15, so 16
// with 2 unlocked gives 2 and 0 with 16 unlocked gives 15.
struct ActivationCase {
    MConstants::GAME_MODES mode;
    int number;
    int lastUnlocked;
    int playedNumber; // CurrentLevelNumber afterwards
    bool levelActive; // the level object of that number is switched on
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ActivationCase. Without it a failing case is shown as raw bytes.
void PrintTo(const ActivationCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << (c.mode == MConstants::GAME_MODES::LEVEL ? "level" : "free") << " mode, number "
        << c.number << ", unlocked " << c.lastUnlocked;
}

class LevelActivationTest : public testing::TestWithParam<ActivationCase> {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(LevelActivationTest, ActivatesTheCurrentLevelAlone) {
    const ActivationCase& c = GetParam();
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.number;
    RuleScene scene(test::levels(15),
                    [&](PlayerDataSerializeable& r) { r.LastUnlockedLevel = c.lastUnlocked; });
    // Loading writes the corrected number back into the static, so this compares against
    // playedNumber and not against the number asked for.
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.playedNumber);
    const LevelsManager* manager = LevelsManager::instance.get();
    ASSERT_NE(manager, nullptr);
    for (int n = 1; n <= 15; ++n) {
        // In free mode this is false for all fifteen levels, so those cases show that the number
        // is corrected there without a level object being switched on.
        const bool expected = c.levelActive && n == c.playedNumber;
        EXPECT_EQ(manager->level(n)->object().activeSelf(), expected) << "level " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndNumbers, LevelActivationTest,
    testing::Values(ActivationCase{MConstants::GAME_MODES::LEVEL, 3, 5, 3, true},
                    ActivationCase{MConstants::GAME_MODES::LEVEL, 8, 1, 8, true},
                    ActivationCase{MConstants::GAME_MODES::LEVEL, 0, 5, 5, true},
                    ActivationCase{MConstants::GAME_MODES::LEVEL, -2, 4, 4, true},
                    ActivationCase{MConstants::GAME_MODES::LEVEL, 16, 2, 2, true},
                    // Level 15 won or skipped: "level 16" is unlocked, and 15 is played.
                    ActivationCase{MConstants::GAME_MODES::LEVEL, 16, 16, 15, true},
                    ActivationCase{MConstants::GAME_MODES::LEVEL, 0, 16, 15, true},
                    ActivationCase{MConstants::GAME_MODES::FREE, 3, 5, 3, false},
                    ActivationCase{MConstants::GAME_MODES::FREE, 16, 16, 15, false}));

// Nothing is written to MConstants here: level 8 and level mode are what resetGameState leaves
// behind in SetUp.
TEST_F(LevelSetUpTest, WithoutTheMenuLevelEightIsPlayedInLevelMode) {
    RuleScene scene(test::levels(15));
    EXPECT_EQ(MConstants::CurrentLevelNumber, 8);
    EXPECT_TRUE(LevelsManager::instance->level(8)->object().activeSelf());
}

struct VehicleCase {
    int level;
    // Must make no difference in level mode: level 4 is listed with 1, 2 and 4 and expects
    // Vehicle2 each time.
    int selectedInGarage; // CurrentSelectedVehicle
    const char* vehicle;  // the template the spawned copy comes from
    // True in exactly the cases that expect Vehicle2.
    bool fireButton;
};

void PrintTo(const VehicleCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << "level " << c.level << ", garage vehicle " << c.selectedInGarage;
}

class LevelVehicleTest : public testing::TestWithParam<VehicleCase> {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(LevelVehicleTest, EachLevelHasItsOwnVehicle) {
    const VehicleCase& c = GetParam();
    MConstants::CurrentLevelNumber = c.level;
    RuleScene scene(test::levels(15), [&](PlayerDataSerializeable& r) {
        r.CurrentSelectedVehicle = c.selectedInGarage;
        r.LastUnlockedLevel = 15;
    });
    scene.harness().step();
    ASSERT_NE(scene.vehicle(), nullptr);
    EXPECT_EQ(scene.vehicle()->name(), std::string(c.vehicle) + " (Clone)");
    EXPECT_EQ(PlayerVehicleManager::instance->fireBtn->activeSelf(), c.fireButton);
    // One unit above the level's start point, which is then switched off.
    const Level* level = LevelsManager::instance->level(c.level);
    // For level 3 the start is (600, 0, 0), so the vehicle is expected at (600, 1, 0).
    EXPECT_TRUE(
        test::near(scene.vehicle()->transform().position(), test::defaultStart(c.level) + kUp));
    EXPECT_FALSE(level->LastKnownPosition->activeSelf());
    // Handed to the driving camera and the minimap, with the player's controls.
    auto* camera = scene.engine().findObjectOfType<kits::DrivingCamera>();
    // Compares component addresses, so the camera must hold the CarController of the spawned copy
    // itself, not one that merely looks the same.
    EXPECT_EQ(camera->playerCar.get(), scene.vehicle()->getComponent<kits::CarController>());
    EXPECT_TRUE(scene.vehicle()->getComponent<kits::CarController>()->canControl);
    EXPECT_FALSE(PlayerVehicleManager::instance->Coins->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    LevelTable, LevelVehicleTest,
    testing::Values(VehicleCase{1, 4, "Vehicle0", false}, VehicleCase{6, 1, "Vehicle0", false},
                    VehicleCase{9, 2, "Vehicle0", false}, VehicleCase{13, 3, "Vehicle0", false},
                    VehicleCase{2, 1, "Vehicle1", false}, VehicleCase{7, 3, "Vehicle1", false},
                    VehicleCase{10, 4, "Vehicle1", false}, VehicleCase{14, 1, "Vehicle1", false},
                    VehicleCase{3, 1, "Vehicle2", true}, VehicleCase{4, 1, "Vehicle2", true},
                    VehicleCase{4, 2, "Vehicle2", true}, VehicleCase{4, 4, "Vehicle2", true},
                    VehicleCase{11, 4, "Vehicle2", true}, VehicleCase{15, 1, "Vehicle2", true},
                    VehicleCase{5, 1, "Vehicle3", false}, VehicleCase{8, 2, "Vehicle3", false},
                    VehicleCase{12, 1, "Vehicle3", false},
                    // A save may hold any number: the garage's choice at either end of the range.
                    VehicleCase{1, std::numeric_limits<std::int32_t>::min(), "Vehicle0", false},
                    VehicleCase{3, std::numeric_limits<std::int32_t>::max(), "Vehicle2", true}));

// The parameter is the random seed handed to the scene, which makes each random choice repeatable.
class FreeModeTest : public testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(FreeModeTest, ARandomVehicleStartsAtARandomLevelWithTheCoins) {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    MConstants::CurrentLevelNumber = 3;
    // The empty braces pass no prepare function, so the save record keeps its defaults, while the
    // seed is the last argument.
    RuleScene scene(test::levels(15), {}, true, GetParam());
    scene.harness().step();
    SceneObject* car = scene.vehicle();
    ASSERT_NE(car, nullptr);
    const std::string name = car->name();
    // The seed decides which of the four it is, so the test accepts any of them. The scene also
    // offers Vehicle4, which is not accepted here.
    EXPECT_TRUE(name == "Vehicle0 (Clone)" || name == "Vehicle1 (Clone)" ||
                name == "Vehicle2 (Clone)" || name == "Vehicle3 (Clone)")
        << name;
    // Starts lie 200 units apart, so at most one of the fifteen comparisons can match. The flag
    // collects the result because which one matches depends on the seed.
    bool atAStart = false;
    for (int n = 1; n <= 15; ++n) {
        atAStart = atAStart || test::near(car->transform().position(), test::defaultStart(n) + kUp);
        EXPECT_FALSE(LevelsManager::instance->level(n)->object().activeSelf());
    }
    EXPECT_TRUE(atAStart) << "at " << car->transform().position().x;
    EXPECT_TRUE(PlayerVehicleManager::instance->Coins->activeSelf());
    // Every level in the scene has three checkpoints beneath it. Finding none shows that they do
    // not count while their level objects are switched off.
    EXPECT_EQ(scene.engine().findObjectOfType<CheckPoint>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FreeModeTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST_F(LevelSetUpTest, FreeModeDrivesTheGaragesVehicleFromAnyLevelsStart) {
    // The template of garage vehicle n (plain truck, pick-up, model truck, army truck, tank).
    const int templates[] = {MConstants::PLAIN_TRUCK, MConstants::HILUX, MConstants::MODEL_TRUCK,
                             MConstants::ARMY_TRUCK, MConstants::TANK};
    // Starts differ only in x, 200 times the level number, so the distinct x values count the
    // distinct start levels.
    std::set<float> starts;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        // Cycles through garage vehicles 1 to 5: seed 4 gives 5, seed 5 gives 1 and seed 6 gives
        // 2. The number is one-based, hence the minus one when templates is indexed.
        const int garage = static_cast<int>(seed % 5) + 1;
        // SetUp runs once for the whole loop, so every pass has to clear what the previous scene
        // left in the statics.
        test::resetGameState();
        MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
        RuleScene scene(
            test::levels(15),
            [&](PlayerDataSerializeable& r) {
                // The list has to be created before cars can be added through it. All five are
                // owned, so each garage choice refers to a car the save contains.
                r.CarsList.emplace();
                for (int i = 1; i <= 5; ++i) {
                    r.CarsList->add(PlayerCar{.ID = i});
                }
                r.CurrentSelectedVehicle = garage;
            },
            true, seed);
        scene.harness().step();
        ASSERT_NE(scene.vehicle(), nullptr);
        EXPECT_EQ(scene.vehicle()->name(),
                  "Vehicle" + std::to_string(templates[garage - 1]) + " (Clone)")
            << "garage vehicle " << garage;
        starts.insert(scene.vehicle()->transform().position().x);
    }
    // A lower bound instead of an exact count: 24 random draws from 15 starts may repeat, but a
    // fixed start would leave just one entry.
    EXPECT_GE(starts.size(), 8u);
}

TEST_F(LevelSetUpTest, AStartPointAtTheOriginUsesTheDrivingCamera) {
    MConstants::CurrentLevelNumber = 1;
    std::vector<test::TestLevel> levels = test::levels(2);
    // A start at exactly the origin counts as not set, and the driving camera's position is used
    // in its place.
    levels[0].start = Vec3(0.0f);
    RuleScene scene(levels);
    scene.harness().step();
    ASSERT_NE(scene.vehicle(), nullptr);
    // The camera stands at (5, 5, 5) in the scene and the vehicle is placed one unit higher.
    EXPECT_TRUE(test::near(scene.vehicle()->transform().position(), Vec3(5.0f, 6.0f, 5.0f)));
}

TEST_F(LevelSetUpTest, AResetWithoutAResetPointOnlyRaisesTheResettingWindow) {
    MConstants::CurrentLevelNumber = 1;
    RuleScene scene(test::levels(2));
    scene.harness().step();
    // This is (203, 1, 5), well short of the first checkpoint at z = 20, so no checkpoint is
    // reached before the reset.
    scene.moveVehicleTo(test::defaultStart(1) + Vec3(3.0f, 1.0f, 5.0f));
    const Vec3 before = scene.vehicle()->transform().position();
    auto& settings = scene.engine().part<kits::DrivingSettings>();
    PlayerVehicleManager::instance->ResetCar();
    EXPECT_TRUE(settings.resetting);
    EXPECT_TRUE(test::near(scene.vehicle()->transform().position(), before));
    // Long enough for the resetting window to close again. The vehicle template has gravity off,
    // so the position must still be unchanged afterwards.
    scene.harness().runFor(0.2);
    EXPECT_FALSE(settings.resetting);
    EXPECT_TRUE(test::near(scene.vehicle()->transform().position(), before));
}

TEST_F(LevelSetUpTest, AResetPutsTheVehicleAboveTheLastResetPoint) {
    MConstants::CurrentLevelNumber = 1;
    RuleScene scene(test::levels(2));
    scene.harness().step();
    // Checkpoint 0 is the start point and checkpoint 1 the reset point. Both are visited in that
    // order, as a drive through the level would do.
    scene.moveVehicleTo(scene.checkpoint(1, 0));
    scene.moveVehicleTo(scene.checkpoint(1, 1));
    // Moves to (230, 0, 70), outside the trigger box, so the expected (200, 3, 60) can only come
    // from the remembered reset point.
    scene.moveVehicleTo(scene.checkpoint(1, 1) + Vec3(30.0f, 0.0f, 10.0f));
    // Tips the vehicle over, so that the check on its up vector proves the reset rights it as well
    // as moving it.
    scene.vehicle()->transform().setRotation(quatFromEuler(Vec3(0.0f, 0.0f, 120.0f)));
    PlayerVehicleManager::instance->ResetCar();
    EXPECT_TRUE(test::near(scene.vehicle()->transform().position(),
                           scene.checkpoint(1, 1) + Vec3(0, 3, 0)));
    EXPECT_NEAR(scene.vehicle()->transform().up().y, 1.0f, 1e-5f);
}

TEST_F(LevelSetUpTest, ComputerCarsStayOffInTheGamesMode) {
    MConstants::CurrentLevelNumber = 1;
    std::vector<test::TestLevel> levels = test::levels(1);
    levels[0].computerCars = 2;
    RuleScene scene(levels, [](PlayerDataSerializeable& r) { r.CurrentMode = 1; });
    for (const auto& car : LevelsManager::instance->level(1)->smartCarList) {
        ASSERT_TRUE(car);
        // The scene text disables only the ComputerCar component and leaves the car's object on,
        // so an inactive object means the level set-up switched it off.
        EXPECT_FALSE(car->object().activeSelf());
    }
}

TEST_F(LevelSetUpTest, ComputerCarsStartOneAfterAnotherAndTheirTimesAreSorted) {
    MConstants::CurrentLevelNumber = 1;
    std::vector<test::TestLevel> levels = test::levels(1);
    levels[0].computerCars = 3;
    RuleScene scene(levels, [](PlayerDataSerializeable& r) { r.CurrentMode = 2; });
    scene.harness().step();
    Level& level = *LevelsManager::instance->level(1);
    ASSERT_EQ(level.smartCarList.size(), 3u);
    // Starts the sequence of computer cars. None is enabled by the call itself; the first follows
    // in the next step.
    level.DeActiveCameras();
    // Counts afresh on each call, since the cars are enabled while the harness runs.
    const auto enabled = [&] {
        int on = 0;
        for (const auto& car : level.smartCarList) {
            on += car->enabled() ? 1 : 0;
        }
        return on;
    };
    EXPECT_EQ(enabled(), 0);
    scene.harness().step();
    EXPECT_EQ(enabled(), 1);
    // Each stretch of 1.5 seconds must bring exactly one more car, which would fail both if the
    // cars started together and if the gap were longer.
    scene.harness().runFor(1.5);
    EXPECT_EQ(enabled(), 2);
    scene.harness().runFor(1.5);
    EXPECT_EQ(enabled(), 3);
    EXPECT_EQ(level.index, 3);
    const float ends[] = {40.0f, 20.0f, 30.0f};
    // With every start time at zero a car's time equals its end time, so the unsorted 40, 20, 30
    // must come out as 20, 30, 40. These whole numbers are exact in float, so plain equality is
    // enough.
    for (std::size_t i = 0; i < 3; ++i) {
        level.smartCarList[i]->startTime = 0.0f;
        level.smartCarList[i]->endTime = ends[i];
    }
    level.setTimesList();
    EXPECT_EQ(level.timesList, (std::vector<float>{20.0f, 30.0f, 40.0f}));
}

} // namespace
} // namespace tw
