/*
 * Lets the autopilot play whole levels and checks how the runs end. The parameterized test wins
 * each level by its route, while the single tests cover the wait at a pick-up stop, firing on a
 * tank level, and a started run with no autopilot. Each test builds its own GameScene, turns the
 * autopilot on or presses start, and then advances the harness until a condition holds or a time
 * limit passes. Game state is held in statics that outlive a scene, so both fixtures reset it
 * after each test.
 */
#include "level/Autopilot.h"

#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "kits/vehicle/CarController.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelRun.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class AutopilotLevelTest : public testing::TestWithParam<int> {
protected:
    void TearDown() override { test::resetGameState(); }
};

// Every level as it stands, with no hazards yet, is won by driving its route.
TEST_P(AutopilotLevelTest, WinsTheLevel) {
    const int n = GetParam();
    test::GameScene scene(n);
    ASSERT_TRUE(scene.loaded());
    // Read before the run, because the gold check below is on the gain and must not depend on what
    // the player already had.
    const int goldBefore = PlayerDataController::Instance->playerData.PlayerGold;
    ASSERT_TRUE(level::enableAutopilot(scene.engine()));
    ASSERT_TRUE(scene.harness().runUntil(
        [&] { return level::readRunResult(scene.engine()).resultShown; }, 400.0))
        << "level " << n << " never ended";
    const level::RunResult result = level::readRunResult(scene.engine());
    EXPECT_TRUE(result.won) << "level " << n << ": " << result.reason;
    const PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    EXPECT_GE(record.PlayerGold - goldBefore, 100);
    // Winning level 1 unlocks level 2. Winning level 5, say, while only level 1 is unlocked leaves
    // the record at 1.
    EXPECT_EQ(record.LastUnlockedLevel, n == 1 ? 2 : 1);
    const Autopilot* pilot = scene.engine().findObjectOfType<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // A win that needed a reset on the way still fails here.
    EXPECT_EQ(pilot->resets(), 0) << "level " << n;
    EXPECT_GT(level::distanceTravelled(scene.engine()), 300.0);
}

// Range leaves out its end, so this runs levels 1 to 15.
INSTANTIATE_TEST_SUITE_P(AllLevels, AutopilotLevelTest, testing::Range(1, 16));

class AutopilotTest : public testing::Test {
protected:
    void TearDown() override { test::resetGameState(); }
};

// With the level's zone out of the way, nothing ends the wait but the pick-up itself.
TEST_F(AutopilotTest, WaitsAtThePickUpStopUntilThePassengersAreAboard) {
    test::GameScene scene(6);
    ASSERT_TRUE(scene.loaded());
    Level& level = *LevelsManager::current();
    ASSERT_TRUE(level.isPickUpLevel);
    scene.engine().find("Levels/Level06/LoadingZone")->setActive(false);
    const LevelRoute& route = *level.object().getComponent<LevelRoute>();
    ASSERT_EQ(route.stopPoints.size(), 1u);
    ASSERT_TRUE(level::enableAutopilot(scene.engine()));
    Engine& engine = scene.engine();
    const auto* pilot = engine.findObjectOfType<Autopilot>();
    ASSERT_TRUE(scene.harness().runUntil([&] { return pilot->waiting(); }, 200.0));
    // Standing at the stop point, and staying there.
    scene.harness().runFor(10.0);
    const kits::CarController* car = PlayerVehicleManager::instance->playerVehicle();
    // stopPoints holds indices into points, not positions. Route points are 2D, with world Z in y,
    // so the vehicle's height is dropped for the distance check below.
    const Vec2 stop = route.points[static_cast<std::size_t>(route.stopPoints[0])];
    const Vec3 at = car->transform().position();
    EXPECT_LT(glm::length(Vec2(at.x, at.z) - stop), 8.0f);
    EXPECT_LT(car->speed, 1.0f);
    EXPECT_TRUE(pilot->waiting());
    EXPECT_FALSE(level::readRunResult(engine).resultShown);
    // Set by hand in place of the zone switched off above. The pilot must notice the flag and
    // drive on to the finish.
    MConstants::isPassengerPicked = true;
    ASSERT_TRUE(
        scene.harness().runUntil([&] { return level::readRunResult(engine).resultShown; }, 300.0));
    EXPECT_TRUE(level::readRunResult(engine).won);
}

TEST_F(AutopilotTest, OnATankLevelItFiresWhenAnEnemyIsInItsSights) {
    test::GameScene scene(3);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::enableAutopilot(scene.engine()));
    int shots = 0;
    bool flying = false;
    scene.harness().runUntil(
        [&] {
            // Counts launches, not frames: a shot is added only when a missile is active now and
            // none was the frame before. The frames off, on, on, off, on give two shots, and
            // missiles whose flights overlap count as one.
            bool now = false;
            for (const SceneObject* root : scene.engine().roots()) {
                now |= root->name() == "Missile" && root->activeSelf();
            }
            shots += now && !flying ? 1 : 0;
            flying = now;
            return shots >= 2;
        },
        80.0);
    // The result of runUntil is not asserted, so after a timeout this line reports how many shots
    // there were.
    EXPECT_GE(shots, 2);
}

TEST_F(AutopilotTest, WithoutItAStartedRunOnlyStands) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().runFor(10.0);
    EXPECT_TRUE(MConstants::isGameStarted);
    EXPECT_LT(level::distanceTravelled(scene.engine()), 1.0);
    EXPECT_FALSE(level::readRunResult(scene.engine()).resultShown);
}

} // namespace
} // namespace tw
