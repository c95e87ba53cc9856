#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/ButtonClicks.h"
#include "level/GameOverMenuManager.h"
#include "level/HudMenuManager.h"
#include "level/LevelRun.h"
#include "level/PlayerVehicleManager.h"
#include "level/Timer.h"

#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

struct Finish {
    const char* name;
    int level;
    bool won;
    float driven;      // seconds on the clock when the run ends
    const char* time;  // as the result screen shows it
    const char* stars; // "" where none are shown
};

class ResultDetails : public testing::TestWithParam<Finish> {
protected:
    void TearDown() override { test::resetGameState(); }
};

// The result screen, opened on the game's own HUD, shows what the run paid and how long it took,
// stars on a won timed level, and makes the likeliest next button stand out.
TEST_P(ResultDetails, ShowThePayTheTimeAndTheNextStep) {
    const Finish& f = GetParam();
    test::GameScene scene(f.level);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().step();
    const PlayerDataSerializeable before = PlayerDataController::Instance->playerData;
    Timer::Instance->time = f.driven;
    MConstants::isPlayerWin = f.won;
    HudMenuManager::instance->GameOver();
    scene.harness().step();

    const auto& screen = *scene.engine().findObjectOfType<GameOverMenuManager>(true);
    const PlayerDataSerializeable& after = PlayerDataController::Instance->playerData;
    ASSERT_TRUE(screen.cashReward && screen.xpReward && screen.runTime && screen.stars);
    EXPECT_EQ(screen.goldReward->text, std::to_string(after.PlayerGold - before.PlayerGold));
    EXPECT_EQ(screen.cashReward->text, std::to_string(after.PlayerCash - before.PlayerCash));
    EXPECT_EQ(screen.xpReward->text, std::to_string(after.xpoints - before.xpoints));
    EXPECT_GT(after.PlayerCash, before.PlayerCash);
    EXPECT_EQ(screen.runTime->text, f.time);
    EXPECT_EQ(screen.stars->object().activeInHierarchy(), *f.stars != '\0');
    if (*f.stars != '\0') {
        EXPECT_EQ(screen.stars->text, f.stars);
    }
    EXPECT_EQ(screen.nextButton->color, f.won ? screen.highlightColor : screen.buttonColor);
    EXPECT_EQ(screen.retryButton->color, f.won ? screen.buttonColor : screen.highlightColor);
    ASSERT_TRUE(screen.winSound && screen.loseSound);
    EXPECT_EQ(screen.winSound->isPlaying(), f.won);
    EXPECT_EQ(screen.loseSound->isPlaying(), !f.won);
    // The HUD's gold count has caught up with the record.
    EXPECT_EQ(PlayerVehicleManager::instance->goldText->text, std::to_string(after.PlayerGold));
}

// Level 7 has 90 s on the clock, level 4 is a survival mission, level 1 is untimed.
INSTANTIATE_TEST_SUITE_P(
    Runs, ResultDetails,
    testing::Values(Finish{"FastWinAgainstTheClock", 7, true, 20.0f, "00 : 20", "★★★"},
                    Finish{"SlowWinAgainstTheClock", 7, true, 80.0f, "01 : 20", "★☆☆"},
                    Finish{"LossAgainstTheClock", 7, false, 30.0f, "00 : 30", ""},
                    Finish{"SurvivalHasNoStars", 4, true, 90.0f, "01 : 30", ""},
                    Finish{"UntimedWin", 1, true, 75.5f, "01 : 15", ""},
                    Finish{"UntimedLoss", 1, false, 12.0f, "00 : 12", ""}),
    [](const testing::TestParamInfo<Finish>& c) { return std::string(c.param.name); });

class ButtonClicksTest : public testing::Test {
protected:
    void TearDown() override { test::resetGameState(); }
};

// Each button of the HUD clicks when pressed, one hidden at the start included.
TEST_F(ButtonClicksTest, EveryHudButtonClicks) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    ASSERT_TRUE(level::pressStart(scene.engine()));
    scene.harness().step();
    const auto* clicks = scene.engine().findObjectOfType<ButtonClicks>();
    ASSERT_NE(clicks, nullptr);
    ASSERT_TRUE(clicks->click);
    EXPECT_FALSE(clicks->click->isPlaying());
    for (const char* path : {"CustomCanvas/HornButton", "CustomCanvas/PauseButton",
                             "CustomCanvas/PausePanel/Box/Resume"}) {
        clicks->click->stop();
        SceneObject* object = scene.engine().find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->getComponent<ui::Button>()->press()) << path;
        EXPECT_TRUE(clicks->click->isPlaying()) << path;
        scene.harness().step();
    }
}

} // namespace
} // namespace tw
