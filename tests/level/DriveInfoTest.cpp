/*
 * Compares the driving HUD's speed and checkpoint texts with the state of the game, and checks
 * that free mode hides the checkpoint panel. Each test plays level 1 in a GameScene of its own and
 * finds the DriveInfo in it, then steps the harness so that the texts are refreshed before they
 * are read.
 */
#include "level/DriveInfo.h"

#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPoint.h"
#include "level/Level.h"
#include "level/LevelRun.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

class DriveInfoTest : public testing::Test {
protected:
    void TearDown() override { test::resetGameState(); }
    // Dereferences the search result unchecked, so the scene must be loaded and contain a
    // DriveInfo.
    static const DriveInfo& info(test::GameScene& scene) {
        return *scene.engine().findObjectOfType<DriveInfo>();
    }
};

TEST_F(DriveInfoTest, ShowsTheSpeedAndTheCheckpointsPassed) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().step();
    const DriveInfo& hud = info(scene);
    ASSERT_TRUE(hud.speedText && hud.checkpointText);
    EXPECT_EQ(hud.checkpointText->text, "检查点 0/4");
    scene.harness().pressKey("up");
    scene.harness().runFor(4.0);
    const std::string speed = hud.speedText->text;
    // Keeps the subtraction below from wrapping round: " km/h" has 5 characters, so "42 km/h" with
    // 7 is cut at index 2.
    ASSERT_GT(speed.size(), 5u) << speed;
    EXPECT_EQ(speed.substr(speed.size() - 5), " km/h");
    const Rigidbody* body =
        PlayerVehicleManager::instance->playerVehicle()->object().getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Metres per second to km/h, so 10 m/s is 36 km/h.
    const float kmh = glm::length(body->velocity()) * 3.6f;
    EXPECT_GT(kmh, 10.0f);
    // stoi stops at the space before the unit. The tolerance is a tenth plus 1, so at 40 km/h the
    // text may be 5 off.
    EXPECT_NEAR(std::stoi(speed), kmh, 0.1f * kmh + 1.0f) << speed;

    CheckPoint* first = nullptr;
    // The flag true takes in inactive checkpoints too. The start checkpoint is the one wanted,
    // because only the next in the chain counts when entered.
    for (CheckPoint* c :
         LevelsManager::instance->level(1)->object().getComponentsInChildren<CheckPoint>(true)) {
        first = c->isStartPoint ? c : first;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(
        level::teleportPlayer(scene.engine(), first->transform().position(), true, std::nullopt));
    scene.harness().step(3);
    EXPECT_EQ(hud.checkpointText->text, "检查点 1/4");
}

TEST_F(DriveInfoTest, FreeModeHasNoCheckpointsToCount) {
    test::GameScene scene(1, true);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    ASSERT_TRUE(info(scene).checkpointPanel);
    EXPECT_FALSE(info(scene).checkpointPanel->activeSelf());
    // Only the first character is compared, which fits a vehicle at rest showing "0 km/h".
    EXPECT_EQ(info(scene).speedText->text.substr(0, 1), "0");
}

} // namespace
} // namespace tw
