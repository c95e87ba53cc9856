/*
 * Checks how a run moves through its checkpoints and what ends it: the finish, a missed pick-up,
 * water or a lap race. The tests put the vehicle straight onto places with moveVehicleTo instead
 * of driving it, then read the flags in MConstants, the singleton managers and readRunResult. The
 * order of the moves matters, because a checkpoint counts only when it is the next one in the
 * chain. LapRaceTest builds on the same fixture and adds a direction checker, a lap line and a
 * finish zone to the scene.
 */
#include "level/CheckPoint.h"

#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "level/CheckPointController.h"
#include "level/FinishLineController.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelRun.h"
#include "level/LevelsManager.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::RuleScene;

class CheckpointTest : public testing::Test {
protected:
    // The level number has to be in place before a test body builds its RuleScene, and the reset
    // comes first so that it does not wipe the number again.
    void SetUp() override {
        test::resetGameState();
        MConstants::CurrentLevelNumber = 1;
    }
    void TearDown() override { test::resetGameState(); }

    // The checkpoints are the level's children from the third on, so index 0 is child 2. A passed
    // checkpoint is inactive and comes back as null, which is how the tests tell that it was
    // passed. A caller that dereferences the result relies on the checkpoint still waiting.
    static SceneObject* checkpoint(int index) {
        SceneObject& o = LevelsManager::instance->level(1)
                             ->object()
                             .transform()
                             .child(static_cast<std::size_t>(2 + index))
                             .object();
        return o.activeSelf() ? &o : nullptr;
    }
    static bool resultOpen() { return level::readRunResult(*engineOf()).resultShown; }
    static Engine* engineOf() { return &LevelsManager::instance->engine(); }
    // A frozen vehicle is one whose body has been made kinematic, so forces no longer move it.
    static bool frozen(RuleScene& scene) {
        return scene.vehicle()->getComponent<Rigidbody>()->isKinematic();
    }
};

TEST_F(CheckpointTest, OnlyTheNextCheckpointCanBePassed) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    // The reset checkpoint is waiting for the start checkpoint: driving through it does nothing.
    scene.moveVehicleTo(scene.checkpoint(1, 1));
    // Still active, so it was not passed, and no reset point was recorded either.
    EXPECT_NE(checkpoint(1), nullptr);
    EXPECT_FALSE(CheckPointController::instance->resetPoint);
    scene.moveVehicleTo(scene.checkpoint(1, 0));
    EXPECT_EQ(checkpoint(0), nullptr);
    // The arrow and the route marker move on to the reset checkpoint.
    SceneObject* bot = LevelsManager::instance->Bot.get();
    EXPECT_TRUE(bot->activeInHierarchy());
    // The marker is made a child of the checkpoint it points at, so its parent is checked as well
    // as its position.
    EXPECT_EQ(bot->transform().parent(), &checkpoint(1)->transform());
    EXPECT_TRUE(test::near(bot->transform().position(), scene.checkpoint(1, 1)));
    EXPECT_EQ(CheckPointController::instance->targetCheckPoint.get(),
              checkpoint(1)->getComponent<CheckPoint>()->target.get());
    // Now armed: passing it records the reset point.
    scene.moveVehicleTo(scene.checkpoint(1, 0) + Vec3(0, 0, 20));
    // The vehicle has stood on this spot before, without effect. It has left since, so it now
    // enters the trigger afresh with the checkpoint armed.
    scene.moveVehicleTo(scene.checkpoint(1, 1));
    EXPECT_EQ(checkpoint(1), nullptr);
    ASSERT_TRUE(CheckPointController::instance->resetPoint);
    EXPECT_TRUE(test::near(CheckPointController::instance->resetPoint->transform().position(),
                           scene.checkpoint(1, 1)));
}

TEST_F(CheckpointTest, AtTheStartTheMarkerStandsOnTheStartCheckpoint) {
    RuleScene scene(test::levels(1));
    // A single step after the scene is built is enough for the marker and the target to be on the
    // start checkpoint. The other tests rely on this step before their first move.
    scene.harness().step();
    SceneObject* bot = LevelsManager::instance->Bot.get();
    EXPECT_TRUE(bot->activeInHierarchy());
    EXPECT_TRUE(test::near(bot->transform().position(), scene.checkpoint(1, 0)));
    EXPECT_EQ(CheckPointController::instance->targetCheckPoint.get(),
              checkpoint(0)->getComponent<CheckPoint>()->target.get());
}

TEST_F(CheckpointTest, TheFinishCompletesTheRunThroughTheHud) {
    RuleScene scene(test::levels(1), [](PlayerDataSerializeable&) {});
    scene.harness().step();
    // Start, reset and finish checkpoint in chain order. Leaving one out would keep the next one
    // unarmed, and the finish would not count.
    for (int i = 0; i < 3; ++i) {
        scene.moveVehicleTo(scene.checkpoint(1, i));
    }
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_TRUE(HudMenuManager::instance->fireWorks->activeSelf());
    EXPECT_NE(scene.find("Levels/Level1/FinishEffect"), nullptr);
    // The driving camera is already off at the finish, while the result screen is still to come.
    EXPECT_FALSE(scene.engine().findObjectOfType<kits::DrivingCamera>()->thisCam->enabled());
    // The run is not over yet: the clock still runs for the 2 s.
    EXPECT_FALSE(MConstants::isGameOver);
    // The finish works in two stages. By 1.05 s the vehicle is frozen but no result is open;
    // another 1.0 s makes 2.05 s, just past the 2 s wait, and the run is over. The extra 0.05 s
    // keeps the checks off the exact moment of change.
    scene.harness().runFor(1.05);
    EXPECT_TRUE(frozen(scene));
    EXPECT_FALSE(resultOpen());
    scene.harness().runFor(1.0);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(resultOpen());
    EXPECT_TRUE(level::readRunResult(scene.engine()).won);
}

TEST_F(CheckpointTest, AMissedPickUpBecomesALoss) {
    std::vector<test::TestLevel> levels = test::levels(1);
    // The level now wants passengers, and nothing in this test sets isPassengerPicked, so reaching
    // the finish must not be enough.
    levels[0].pickUp = true;
    RuleScene scene(levels);
    scene.harness().step();
    for (int i = 0; i < 3; ++i) {
        scene.moveVehicleTo(scene.checkpoint(1, i));
    }
    // The fireworks start at the finish even here: the loss shows only once the wait is over.
    EXPECT_TRUE(HudMenuManager::instance->fireWorks->activeSelf());
    scene.harness().runFor(2.1);
    EXPECT_TRUE(frozen(scene));
    const level::RunResult result = level::readRunResult(scene.engine());
    EXPECT_TRUE(result.resultShown);
    EXPECT_FALSE(result.won);
    // This reason belongs to the missed pick-up and differs from the text that the other losses in
    // these tests give.
    EXPECT_EQ(result.reason, "你错过了配送环节！");
    // The flag is down again by the time the result is shown, so the reason must be kept apart
    // from it.
    EXPECT_FALSE(MConstants::isPassengerMissed);
}

TEST_F(CheckpointTest, APickUpLevelWithItsPassengersAboardIsWon) {
    std::vector<test::TestLevel> levels = test::levels(1);
    levels[0].pickUp = true;
    RuleScene scene(levels);
    scene.harness().step();
    // Raised before the finish is reached, since the outcome depends on it. Apart from this flag
    // the run is the same as in the test above.
    MConstants::isPassengerPicked = true;
    for (int i = 0; i < 3; ++i) {
        scene.moveVehicleTo(scene.checkpoint(1, i));
    }
    scene.harness().runFor(2.1);
    EXPECT_TRUE(level::readRunResult(scene.engine()).won);
}

TEST_F(CheckpointTest, ALossInTheTwoSecondsAfterTheFinishDecidesTheOutcome) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    for (int i = 0; i < 3; ++i) {
        scene.moveVehicleTo(scene.checkpoint(1, i));
    }
    // A quarter of the way into the 2 s wait, so the finish's own end of the run is still pending.
    scene.harness().runFor(0.5);
    // A hazard ends the run: it writes the outcome and opens the result screen now.
    MConstants::isPlayerWin = false;
    HudMenuManager::instance->GameOver();
    scene.harness().step();
    EXPECT_EQ(level::readRunResult(scene.engine()).reason, "车撞坏了！");
    // The finish's own GameOver comes later and opens nothing new.
    scene.harness().runFor(2.0);
    // Now 2.5 s after the finish, so its wait has run out, and the earlier loss must still stand.
    const level::RunResult result = level::readRunResult(scene.engine());
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.reason, "车撞坏了！");
}

// A trigger tagged "Water", with no hazard component of its own, at (-50, 0, -50).
void pond(RuleScene& scene) {
    SceneObject& water = scene.harness().create("Pond");
    // Kept inactive while it is set up, so that the collider is already a trigger of the right
    // size when it takes effect.
    water.setActive(false);
    water.setTag("Water");
    water.transform().setPosition(Vec3(-50.0f, 0.0f, -50.0f));
    auto& box = water.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(10.0f));
    water.setActive(true);
}

TEST_F(CheckpointTest, WaterEndsALevelButNotAFreeRun) {
    for (const auto mode : {MConstants::GAME_MODES::LEVEL, MConstants::GAME_MODES::FREE}) {
        // Statics carry over from the first pass to the second, so the state is reset inside the
        // loop and the mode set before the scene is built.
        test::resetGameState();
        MConstants::CurrentLevelNumber = 1;
        MConstants::CurrentGameMode = mode;
        RuleScene scene(test::levels(1));
        scene.harness().step();
        pond(scene);
        // Set by hand so that a loss can be seen: in LEVEL mode the water must turn it to false,
        // in FREE mode it must stay true.
        MConstants::isPlayerWin = true;
        scene.moveVehicleTo(Vec3(-50.0f, 0.0f, -50.0f));
        scene.harness().step();
        const bool level = mode == MConstants::GAME_MODES::LEVEL;
        EXPECT_EQ(MConstants::isGameOver, level);
        EXPECT_EQ(MConstants::isPlayerWin, !level);
        EXPECT_EQ(level::readRunResult(scene.engine()).resultShown, level);
    }
}

TEST_F(CheckpointTest, AnotherVehicleDrivingIntoWaterLeavesTheRunGoing) {
    test::resetGameState();
    MConstants::CurrentLevelNumber = 1;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    RuleScene scene(test::levels(1));
    scene.harness().step();
    pond(scene);
    // An enemy truck: a vehicle of its own, not the player's "PlayerMain".
    SceneObject& enemy = scene.harness().create("EnemyTruck");
    enemy.setActive(false);
    enemy.transform().setPosition(Vec3(-50.0f, 0.0f, -50.0f));
    // Without gravity the truck stays in the pond for the steps that follow instead of falling out
    // of it.
    enemy.addComponent<Rigidbody>().setUseGravity(false);
    enemy.addComponent<BoxCollider>().setSize(Vec3(2.0f, 1.5f, 4.0f));
    enemy.addComponent<kits::CarController>();
    enemy.setActive(true);
    // Raised first, so that a loss wrongly caused by the truck would show as a change.
    MConstants::isPlayerWin = true;
    scene.harness().step(3);
    EXPECT_FALSE(MConstants::isGameOver);
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_FALSE(level::readRunResult(scene.engine()).resultShown);
}

// A lap race: the direction checker at z 200, the lap counter on the line at z 220, and the
// finish zone, apart from them at z 400 so that each can be entered alone.
class LapRaceTest : public CheckpointTest {
protected:
    // Makes a trigger zone at a distance z from the start of level 1, only 2 deep along Z. It is
    // returned inactive, so that the caller can add its component and set its fields first and
    // must then activate it.
    static SceneObject& trigger(RuleScene& scene, const char* name, float z) {
        SceneObject& object = scene.harness().create(name);
        object.setActive(false);
        object.transform().setPosition(test::defaultStart(1) + Vec3(0, 0, z));
        auto& box = object.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize(Vec3(12.0f, 8.0f, 2.0f));
        return object;
    }
    static std::string lapText(RuleScene& scene) {
        return scene.find("HUD/LapText")->getComponent<ui::Text>()->text;
    }
    static void build(RuleScene& scene) {
        SceneObject& checker = trigger(scene, "Checker", 200.0f);
        // The checker and the lap line share one component type, and only this flag tells them
        // apart.
        checker.addComponent<FinishPointMechanism>().isfinishLineCorectChecker = true;
        checker.setActive(true);
        SceneObject& line = trigger(scene, "Line", 220.0f);
        line.addComponent<FinishPointMechanism>();
        line.setActive(true);
        SceneObject& zone = trigger(scene, "FinishZone", 400.0f);
        zone.addComponent<FinishLineController>().cylinder = &scene.harness().create("Cylinder");
        zone.setActive(true);
        scene.harness().step();
    }
    static void driveTo(RuleScene& scene, float z) {
        scene.moveVehicleTo(test::defaultStart(1) + Vec3(0, 0, z));
    }
    // Stops before the checker, on it at 200, between the two at 210, on the line at 220 and past
    // it at 230. Going back to 150 at the start of each lap takes the vehicle out of both
    // triggers, so each is entered anew.
    static void lap(RuleScene& scene) {
        for (float z : {150.0f, 200.0f, 210.0f, 220.0f, 230.0f}) {
            driveTo(scene, z);
        }
    }
};

TEST_F(LapRaceTest, LapsCountAfterTheCheckerAndTheThirdCrossingEndsTheRace) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    build(scene);
    lap(scene);
    EXPECT_EQ(lapText(scene), "1/2 Lap");
    EXPECT_TRUE(HudMenuManager::instance->LapCompleteGo->activeSelf());
    // The lap banner hides itself again within 2.1 s.
    scene.harness().runFor(2.1);
    EXPECT_FALSE(HudMenuManager::instance->LapCompleteGo->activeSelf());
    lap(scene);
    EXPECT_EQ(lapText(scene), "2/2 Lap");
    // Two laps are the full count on the display, but the race goes on until the third crossing,
    // which is why the text ends at "3/2 Lap".
    EXPECT_FALSE(resultOpen());
    // The race's end leaves the outcome as the run before it left it.
    MConstants::isPlayerWin = true;
    lap(scene);
    EXPECT_EQ(lapText(scene), "3/2 Lap");
    EXPECT_TRUE(resultOpen());
    EXPECT_EQ(LevelsManager::instance->PlayerLaps, 3);
    EXPECT_EQ(LevelsManager::instance->PlayerPosition, 1);
    EXPECT_TRUE(level::readRunResult(scene.engine()).won);
}

TEST_F(LapRaceTest, ACrossingWithoutTheCheckerCountsNothing) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    build(scene);
    // Comes at the line from its far side and turns back at 210, short of the checker at 200, so
    // the line is touched while unarmed.
    for (float z : {230.0f, 240.0f, 220.0f, 210.0f}) {
        driveTo(scene, z);
    }
    EXPECT_EQ(FinishLineController::instance->currentRountLaps, 0);
    // The text is still empty, so not even a count of zero has been written.
    EXPECT_EQ(lapText(scene), "");
}

TEST_F(LapRaceTest, TheFinishZoneAfterTheCheckerParksAndStopsTheClock) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    build(scene);
    driveTo(scene, 200.0f);
    // A stop between the two triggers, so the vehicle leaves the checker before it enters the
    // finish zone at 400.
    driveTo(scene, 300.0f);
    driveTo(scene, 400.0f);
    // The clock is stopped and the parking progress shown, yet no result opens: here a game over
    // does not mean that the result screen is up.
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(HudMenuManager::instance->parkingProgress->activeSelf());
    EXPECT_FALSE(resultOpen());
    SceneObject* cylinder = FinishLineController::instance->cylinder.get();
    scene.harness().runFor(1.5);
    // The cylinder is still there 1.5 s after the zone is entered and gone at 2.5 s, so it is
    // hidden somewhere between.
    EXPECT_TRUE(cylinder->activeSelf());
    scene.harness().runFor(1.0);
    EXPECT_FALSE(cylinder->activeSelf());
}

TEST_F(LapRaceTest, TheFinishZoneWithoutTheCheckerLosesAtOnce) {
    RuleScene scene(test::levels(1));
    scene.harness().step();
    build(scene);
    // Both flags are set against the expected outcome. The zone has to clear the win itself, and
    // the reason must not be the missed pick-up text even though that flag was raised.
    MConstants::isPlayerWin = true;
    MConstants::isPassengerMissed = true;
    driveTo(scene, 400.0f);
    EXPECT_TRUE(resultOpen());
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_EQ(level::readRunResult(scene.engine()).reason, "车撞坏了！");
}

} // namespace
} // namespace tw
