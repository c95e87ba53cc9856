/*
 * Checks the level clock: what it shows, when it runs, how it ends a mission and how many stars
 * the driven time earns. A test sets up one level with its time limit, starts the run through the
 * HUD's ReadyToGO and lets the harness run game time. Timer::Instance->time holds the seconds
 * driven and the HUD text is formatted from it. Missions end through the static flags in
 * MConstants, so each fixture resets these before and after a test.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/TouchButtons.h"
#include "level/GameOverMenuManager.h"
#include "level/LevelRun.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"

#include <gtest/gtest.h>
#include <ostream>

namespace tw {
namespace {

using test::RuleScene;

class LevelClockTest : public testing::Test {
protected:
    void SetUp() override {
        test::resetGameState();
        MConstants::CurrentLevelNumber = 1;
    }
    void TearDown() override { test::resetGameState(); }

    // Builds the data of a single level. The survival flag decides whether running out of time
    // wins or loses.
    static std::vector<test::TestLevel> one(bool timed, bool survival, float limit) {
        std::vector<test::TestLevel> levels = test::levels(1);
        levels[0].timed = timed;
        levels[0].survival = survival;
        levels[0].limit = limit;
        return levels;
    }
    static std::string clock(RuleScene& scene) {
        return scene.find("HUD/Clock")->getComponent<ui::Text>()->text;
    }
    // Calls the start handler directly, without a click on the button.
    static void start(RuleScene& scene) {
        scene.find("HUD")->getComponent<ReadyToGO>()->StartGame();
    }
};

TEST_F(LevelClockTest, BeforeTheStartItShowsTheLimitLessOneStepAndStandsStill) {
    RuleScene scene(one(true, false, 120.0f));
    scene.harness().step();
    // One physics step of 0.02 s has been counted, so 119.98 s are left. The display drops the
    // fraction and shows 1 minute 59.
    EXPECT_EQ(clock(scene), "01 : 59");
    EXPECT_FALSE(MConstants::isGameStarted);
    EXPECT_TRUE(scene.find("HUD/MissionPanel") != nullptr);
    auto* touch = scene.find("HUD/Touch")->getComponent<kits::TouchButtons>();
    EXPECT_FALSE(touch->enabled());
    EXPECT_FALSE(touch->controlsEnabled());
    scene.harness().runFor(5.0);
    EXPECT_EQ(clock(scene), "01 : 59");
    // Still the one step from before, even after 5 more seconds.
    EXPECT_FLOAT_EQ(Timer::Instance->time, 0.02f);
}

TEST_F(LevelClockTest, TheStartButtonHandsTheControlsOverAtOnce) {
    RuleScene scene(one(true, false, 120.0f));
    scene.harness().step();
    start(scene);
    // No step runs between the start and these checks, so the whole handover has to happen inside
    // StartGame.
    EXPECT_TRUE(MConstants::isGameStarted);
    EXPECT_EQ(scene.find("HUD/MissionPanel"), nullptr);
    auto* touch = scene.find("HUD/Touch")->getComponent<kits::TouchButtons>();
    EXPECT_TRUE(touch->enabled());
    EXPECT_TRUE(touch->controlsEnabled());
    EXPECT_EQ(scene.find("HUD/Flash"), nullptr);
}

TEST_F(LevelClockTest, ItCountsOnPhysicsStepsAndSlowsWithTheTimeScale) {
    RuleScene scene(one(false, false, 0.0f));
    scene.harness().step();
    start(scene);
    scene.harness().runFor(10.0);
    // The 0.02 s comes from the step before the start, to which 10 s are added.
    EXPECT_NEAR(Timer::Instance->time, 10.02f, 1e-3f);
    EXPECT_EQ(clock(scene), "00 : 10");
    scene.engine().time().setTimeScale(0.5f);
    scene.harness().runFor(10.0);
    // At half speed 10 s of running add only 5 s to the clock: 10.02 becomes 15.02.
    EXPECT_NEAR(Timer::Instance->time, 15.02f, 1e-3f);
    // Frames longer than a physics step still count every step.
    scene.engine().time().setTimeScale(1.0f);
    // Ten frames of 0.1 s hold five physics steps of 0.02 s each, so the clock gains a full second
    // and reaches 16.02.
    scene.harness().step(10, 0.1f);
    EXPECT_NEAR(Timer::Instance->time, 16.02f, 1e-3f);
}

TEST_F(LevelClockTest, ATimedMissionThatRunsOutIsLostForTime) {
    RuleScene scene(one(true, false, 3.0f));
    scene.harness().step();
    start(scene);
    // The limit is 3 s. The 5 s only keep the test from waiting forever if the clock fails to end
    // the run.
    ASSERT_TRUE(scene.harness().runUntil([] { return MConstants::isGameOver; }, 5.0));
    EXPECT_EQ(clock(scene), "00 : 00");
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_TRUE(MConstants::isTimeOver);
    const level::RunResult result = level::readRunResult(scene.engine());
    EXPECT_TRUE(result.resultShown);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.reason, "超时了！");
    // Stopped for good.
    const float stoppedAt = Timer::Instance->time;
    scene.harness().runFor(2.0);
    EXPECT_FLOAT_EQ(Timer::Instance->time, stoppedAt);
}

TEST_F(LevelClockTest, ASurvivalMissionThatRunsOutIsWon) {
    // The same 3 s limit as in the test above. Only the survival flag differs, and it turns the
    // loss into a win.
    RuleScene scene(one(true, true, 3.0f));
    scene.harness().step();
    start(scene);
    ASSERT_TRUE(scene.harness().runUntil([] { return MConstants::isGameOver; }, 5.0));
    EXPECT_EQ(clock(scene), "00 : 00");
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_FALSE(MConstants::isTimeOver);
    EXPECT_TRUE(level::readRunResult(scene.engine()).won);
}

TEST_F(LevelClockTest, FreeModeShowsTheLimitThenCountsUp) {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    RuleScene scene(one(true, false, 120.0f));
    scene.harness().step();
    // Before the start the display counts what is left of the limit. After it, the same text shows
    // the time driven.
    EXPECT_EQ(clock(scene), "01 : 59");
    start(scene);
    scene.harness().runFor(3.0);
    EXPECT_EQ(clock(scene), "00 : 03");
    // About 203 s in all, well past the limit of 120 s, which must not end a free run.
    scene.harness().runFor(200.0);
    EXPECT_FALSE(MConstants::isGameOver);
}

struct StarsCase {
    // Seconds driven, out of a limit of 100.
    float driven;
    int stars;
};

// GoogleTest finds this by the argument's type and uses it to name the case in its output, where
// it would otherwise print raw bytes.
void PrintTo(const StarsCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << c.driven << " s driven";
}

class StarsTest : public testing::TestWithParam<StarsCase> {
protected:
    void SetUp() override {
        test::resetGameState();
        MConstants::CurrentLevelNumber = 1;
    }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(StarsTest, ShareOfTheLimitLeft) {
    std::vector<test::TestLevel> levels = test::levels(1);
    levels[0].limit = 100.0f;
    RuleScene scene(levels);
    scene.harness().step();
    // Written straight into the timer, so that no 120 s have to be played.
    Timer::Instance->time = GetParam().driven;
    EXPECT_EQ(Timer::Instance->getStars(), GetParam().stars);
}

// The cases sit on both sides of each limit. After 70 s, 30% is left and still earns 3 stars,
// while 70.5 s earns 2. After 85 s, 15% is left and earns 2, while 85.5 s earns 1. Driving past
// the limit still earns 1.
INSTANTIATE_TEST_SUITE_P(LimitOf100, StarsTest,
                         testing::Values(StarsCase{0.0f, 3}, StarsCase{70.0f, 3},
                                         StarsCase{70.5f, 2}, StarsCase{85.0f, 2},
                                         StarsCase{85.5f, 1}, StarsCase{120.0f, 1}));

TEST_F(LevelClockTest, ResetTimeClearsTheTimeOver) {
    RuleScene scene(one(true, false, 2.0f));
    scene.harness().step();
    start(scene);
    ASSERT_TRUE(scene.harness().runUntil([] { return MConstants::isTimeOver; }, 5.0));
    // Both the driven time and the time-over flag have to go back, or a new run would begin as
    // already lost.
    Timer::Instance->resetTime();
    EXPECT_FALSE(MConstants::isTimeOver);
    EXPECT_EQ(Timer::Instance->time, 0.0f);
}

} // namespace
} // namespace tw
