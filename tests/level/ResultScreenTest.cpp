/*
 * Plays runs to their end inside a RuleScene and checks what the result screen pays, unlocks,
 * shows and saves. A scene test puts the level number into the static MConstants, builds the
 * scene, often with a lambda that edits the player record, steps a frame and calls endRun. It then
 * reads the live record, the saved file and the screen's objects, or carries on through the
 * screen's own methods. MConstants outlives a scene, so the fixtures reset the game state before
 * and after a test.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/RecordCodec.h"
#include "engine/serial/FileIo.h"
#include "engine/ui/Text.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/TouchButtons.h"
#include "level/GameOverMenuManager.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelRun.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"
#include "menus/MainMenuManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tw {
namespace {

using test::RuleScene;

// The lookup is dereferenced without a check, so the scene passed in must hold a result screen.
GameOverMenuManager& screenOf(RuleScene& scene) {
    return *scene.engine().findObjectOfType<GameOverMenuManager>(true);
}

// Ends the run with the given outcome and lets the result screen open.
void endRun(RuleScene& scene, bool won) {
    // GameOver takes no argument, so the outcome has to be in the shared flag before the call.
    // Callers read the screen as soon as this returns and rely on the step at the end.
    MConstants::isPlayerWin = won;
    HudMenuManager::instance->GameOver();
    scene.harness().step();
}

// Hands out the live record, not a copy. A reference to it follows later payments, so a test that
// needs an earlier amount must copy the number first.
PlayerDataSerializeable& record() {
    return PlayerDataController::Instance->playerData;
}

// An unreadable file and bytes that do not decode both come back as nullopt, so callers assert
// has_value before they look inside.
std::optional<PlayerDataSerializeable> savedRecord() {
    auto bytes = serial::readFileBytes(PlayerDataController::Instance->filePath(), 1 << 20);
    if (!bytes) {
        return std::nullopt;
    }
    auto decoded = decodePlayerData(bytes.value());
    return decoded ? std::optional(decoded.value()) : std::nullopt;
}

bool sent(RuleScene& scene, const std::string& name) {
    const auto names = test::eventNames(scene.engine());
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One run and its expected result. Whether level equals lastUnlocked matters most: a win at that
// frontier unlocks the next level, and a loss there can offer the skip.
struct RewardCase {
    const char* what;
    bool won;
    MConstants::GAME_MODES mode;
    int level;
    int lastUnlocked;
    int selectLevel;
    int gold;
    bool rateDone;
    // Expected afterwards.
    int unlocked;
    int selected;
    bool skipOffered;
    bool ratePrompt;
    const char* event; // "" for none
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const RewardCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << c.what;
}

class RewardTest : public testing::TestWithParam<RewardCase> {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(RewardTest, PaysUnlocksAndOffers) {
    const RewardCase& c = GetParam();
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.level;
    RuleScene scene(test::levels(15), [&](PlayerDataSerializeable& r) {
        r.LastUnlockedLevel = c.lastUnlocked;
        r.currentSelectLevel = c.selectLevel;
        r.PlayerGold = c.gold;
        r.PlayerCash = 1000;
        r.xpoints = 0;
        r.isRateUSDone = c.rateDone;
    });
    scene.harness().step();
    endRun(scene, c.won);
    const PlayerDataSerializeable& r = record();
    const GameOverMenuManager& screen = screenOf(scene);
    EXPECT_EQ(screen.winOrLose, c.won ? "Won" : "Lost");
    const int goldGained = r.PlayerGold - c.gold;
    if (c.won) {
        // A win may pay any whole amount from 100 to 149, so the bounds are checked here and the
        // label is compared below with the amount really gained. A loss pays no gold.
        EXPECT_GE(goldGained, 100);
        EXPECT_LE(goldGained, 149);
    } else {
        EXPECT_EQ(goldGained, 0);
    }
    EXPECT_EQ(screen.goldReward->text, std::to_string(goldGained));
    // These bounds stand outside the branch because a loss earns cash and points too: 500 to 999
    // cash and 200 to 299 points.
    EXPECT_GE(r.PlayerCash - 1000, 500);
    EXPECT_LE(r.PlayerCash - 1000, 999);
    EXPECT_GE(r.xpoints, 200);
    EXPECT_LE(r.xpoints, 299);
    EXPECT_EQ(r.LastUnlockedLevel, c.unlocked);
    EXPECT_EQ(r.currentSelectLevel, c.selected);
    EXPECT_EQ(screen.skipButton->activeSelf(), c.skipOffered);
    EXPECT_EQ(screen.RateUsUI->activeSelf(), c.ratePrompt);
    EXPECT_EQ(screen.CompleteUI->activeSelf(), c.won);
    EXPECT_EQ(screen.FailUI->activeSelf(), !c.won);
    EXPECT_EQ(screen.loseImage->activeSelf(), !c.won);
    EXPECT_EQ(screen.winImage->activeSelf(), c.won);
    EXPECT_EQ(sent(scene, "level_complete"), std::string(c.event) == "level_complete");
    EXPECT_EQ(sent(scene, "level_fail"), std::string(c.event) == "level_fail");
    // Everything paid is in the file.
    const std::optional<PlayerDataSerializeable> saved = savedRecord();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->PlayerGold, r.PlayerGold);
    EXPECT_EQ(saved->PlayerCash, r.PlayerCash);
    EXPECT_EQ(saved->LastUnlockedLevel, r.LastUnlockedLevel);
}

// The rows sit on the edges of the rules. Losing the newest level offers the skip with 500 gold
// but not with 499, and losing an older level does not, even with 1000. The rating prompt appears
// when a win unlocks and selects 3 or 9; unlocking 5 shows none, nor does winning level 1 with 3
// already selected, since nothing new opens. Winning level 15 still moves the frontier to 16, and
// a win in free mode unlocks as well, from 3 to 4.
INSTANTIATE_TEST_SUITE_P(
    Runs, RewardTest,
    testing::Values(RewardCase{"won newest, select 3", true, MConstants::GAME_MODES::LEVEL, 2, 2, 2,
                               50, false, 3, 3, false, true, "level_complete"},
                    RewardCase{"won newest, prompt answered", true, MConstants::GAME_MODES::LEVEL,
                               2, 2, 2, 50, true, 3, 3, false, false, "level_complete"},
                    RewardCase{"won newest, select 5", true, MConstants::GAME_MODES::LEVEL, 4, 4, 4,
                               50, false, 5, 5, false, false, "level_complete"},
                    RewardCase{"won newest, select 9", true, MConstants::GAME_MODES::LEVEL, 8, 8, 8,
                               900, false, 9, 9, false, true, "level_complete"},
                    RewardCase{"won an older level", true, MConstants::GAME_MODES::LEVEL, 1, 3, 3,
                               50, false, 3, 3, false, false, "level_complete"},
                    RewardCase{"won level 15", true, MConstants::GAME_MODES::LEVEL, 15, 15, 15, 50,
                               false, 16, 16, false, false, "level_complete"},
                    RewardCase{"lost newest with 600 gold", false, MConstants::GAME_MODES::LEVEL, 5,
                               5, 5, 600, false, 5, 5, true, false, "level_fail"},
                    RewardCase{"lost newest with exactly 500", false, MConstants::GAME_MODES::LEVEL,
                               5, 5, 5, 500, false, 5, 5, true, false, "level_fail"},
                    RewardCase{"lost newest with 499 gold", false, MConstants::GAME_MODES::LEVEL, 5,
                               5, 5, 499, false, 5, 5, false, false, "level_fail"},
                    RewardCase{"lost an older level", false, MConstants::GAME_MODES::LEVEL, 2, 5, 5,
                               1000, false, 5, 5, false, false, "level_fail"},
                    RewardCase{"lost in free mode", false, MConstants::GAME_MODES::FREE, 3, 3, 3,
                               50, false, 3, 3, false, false, ""},
                    RewardCase{"won in free mode", true, MConstants::GAME_MODES::FREE, 3, 3, 3, 50,
                               false, 4, 4, false, false, "level_complete"}),
    [](const testing::TestParamInfo<RewardCase>& param) {
        // GoogleTest wants unique parameter names made of letters, digits and underscores. "won
        // newest, select 3" becomes "won_newest__select_3", so two descriptions that differ only
        // in punctuation would collide.
        std::string name = param.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

struct ReasonCase {
    bool missed;
    bool timeOver;
    bool armyKilled;
    const char* reason;
    // The flags afterwards.
    bool missedAfter;
    bool timeOverAfter;
    bool armyKilledAfter;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << c.reason;
}

class LossReasonTest : public testing::TestWithParam<ReasonCase> {
protected:
    void SetUp() override {
        test::resetGameState();
        MConstants::CurrentLevelNumber = 1;
    }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(LossReasonTest, TheFirstThatAppliesIsShown) {
    const ReasonCase& c = GetParam();
    RuleScene scene(test::levels(1));
    scene.harness().step();
    // Raised after the first frame and right before the run ends, so the scene's start-up cannot
    // change them.
    MConstants::isPassengerMissed = c.missed;
    MConstants::isTimeOver = c.timeOver;
    MConstants::isArmyKilled = c.armyKilled;
    endRun(scene, false);
    EXPECT_EQ(screenOf(scene).reasonToFail->text, c.reason);
    EXPECT_EQ(level::readRunResult(scene.engine()).reason, c.reason);
    EXPECT_EQ(MConstants::isPassengerMissed, c.missedAfter);
    EXPECT_EQ(MConstants::isTimeOver, c.timeOverAfter);
    EXPECT_EQ(MConstants::isArmyKilled, c.armyKilledAfter);
}

// A missed delivery beats running out of time, which beats a hurt soldier; with no flag set the
// crash text is the fallback. The first and third reasons clear their own flag, but isTimeOver
// stays true after its text is shown. Flags that were outranked are left alone: the first row ends
// with false, true, true.
INSTANTIATE_TEST_SUITE_P(
    Table, LossReasonTest,
    testing::Values(ReasonCase{true, true, true, "你错过了配送环节！", false, true, true},
                    ReasonCase{false, true, true, "超时了！", false, true, true},
                    ReasonCase{false, false, true, "你伤了士兵！", false, false, false},
                    ReasonCase{false, false, false, "车撞坏了！", false, false, false}));

class ResultScreenTest : public testing::Test {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_F(ResultScreenTest, OpeningHoldsTheVehicleAndHidesTheMinimap) {
    MConstants::CurrentLevelNumber = 1;
    RuleScene scene(test::levels(1));
    scene.harness().step();
    HudMenuManager::instance->LapComplete();
    endRun(scene, true);
    const GameOverMenuManager& screen = screenOf(scene);
    EXPECT_TRUE(screen.GameOverMenu->activeSelf());
    EXPECT_FALSE(screen.ViewAdvertisment->activeSelf());
    EXPECT_FALSE(HudMenuManager::instance->LapCompleteGo->activeSelf());
    EXPECT_TRUE(screen.rcMobileButton->gameOverHandBrake);
    // activeInHierarchy also takes parents into account, so the minimap passes whether it or an
    // ancestor was switched off.
    EXPECT_FALSE(PlayerVehicleManager::instance->miniMap->object().activeInHierarchy());
    EXPECT_EQ(scene.harness().logged("游戏结束"), 1);
    // A second GameOver does not pay again.
    const int gold = record().PlayerGold;
    HudMenuManager::instance->GameOver();
    scene.harness().step();
    // gold is a number copied before the second call; the live record alone would just be compared
    // with itself.
    EXPECT_EQ(record().PlayerGold, gold);
}

TEST_F(ResultScreenTest, SkippingCostsFiveHundredAndPlaysTheNextLevelAtOnce) {
    MConstants::CurrentLevelNumber = 4;
    RuleScene scene(test::levels(15), [](PlayerDataSerializeable& r) {
        r.LastUnlockedLevel = 4;
        r.currentSelectLevel = 4;
        r.PlayerGold = 700;
    });
    scene.harness().step();
    endRun(scene, false);
    GameOverMenuManager& screen = screenOf(scene);
    ASSERT_TRUE(screen.skipButton->activeSelf());
    screen.skipButtonClick();
    EXPECT_TRUE(screen.SkipUI->activeSelf());
    // Declining first shows that opening and closing the dialog is free. The price is taken by
    // Yes: 700 - 500 = 200.
    screen.skipLevelNoClick();
    EXPECT_FALSE(screen.SkipUI->activeSelf());
    EXPECT_EQ(record().PlayerGold, 700);
    screen.skipButtonClick();
    screen.skipLevelYesClick();
    EXPECT_EQ(record().PlayerGold, 200);
    EXPECT_EQ(record().LastUnlockedLevel, 5);
    EXPECT_EQ(record().currentSelectLevel, 5);
    // The level number moves within the click, before another frame runs; the scene and the level
    // object are checked after the step below.
    EXPECT_EQ(MConstants::CurrentLevelNumber, 5);
    // The unlock that was paid for is in the file with the payment.
    const std::optional<PlayerDataSerializeable> saved = savedRecord();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->PlayerGold, 200);
    EXPECT_EQ(saved->LastUnlockedLevel, 5);
    EXPECT_TRUE(sent(scene, "level_start"));
    scene.harness().step();
    EXPECT_EQ(scene.engine().scenes().activeName(), "DodoDerudi_Env_Final");
    EXPECT_TRUE(LevelsManager::instance->level(5)->object().activeSelf());
}

TEST_F(ResultScreenTest, SkippingTheLastLevelPlaysItAgain) {
    MConstants::CurrentLevelNumber = 15;
    RuleScene scene(test::levels(15), [](PlayerDataSerializeable& r) {
        r.LastUnlockedLevel = 15;
        r.currentSelectLevel = 15;
        r.PlayerGold = 500;
    });
    scene.harness().step();
    endRun(scene, false);
    screenOf(scene).skipLevelYesClick();
    // The frontier may pass the last level, from 15 to 16, but the level to play is held at 15,
    // both right after the click and once the step has run.
    EXPECT_EQ(record().LastUnlockedLevel, 16);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
    scene.harness().step();
    EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
    EXPECT_TRUE(LevelsManager::instance->level(15)->object().activeSelf());
}

struct NextCase {
    int level;
    int lastUnlocked;
    int next;
};

void PrintTo(const NextCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << "level " << c.level << ", unlocked " << c.lastUnlocked;
}

class NextLevelTest : public testing::TestWithParam<NextCase> {
protected:
    void SetUp() override { test::resetGameState(); }
    void TearDown() override { test::resetGameState(); }
};

TEST_P(NextLevelTest, MovesOnOnlyBelowTheFrontierAndNeverPastFifteen) {
    MConstants::CurrentLevelNumber = GetParam().level;
    RuleScene scene(test::levels(15), [&](PlayerDataSerializeable& r) {
        r.LastUnlockedLevel = GetParam().lastUnlocked;
    });
    scene.harness().step();
    // A loss keeps the frontier where the lambda put it. A win on level 5 with 5 unlocked would
    // open 6, and that row would no longer test stopping at the frontier.
    endRun(scene, false);
    screenOf(scene).NextLevel();
    EXPECT_EQ(MConstants::CurrentLevelNumber, GetParam().next);
    EXPECT_TRUE(HudMenuManager::instance->loading->activeSelf());
    scene.harness().step();
    EXPECT_EQ(scene.engine().scenes().activeName(), "DodoDerudi_Env_Final");
    EXPECT_TRUE(LevelsManager::instance->level(GetParam().next)->object().activeSelf());
}

// Level 3 with 5 unlocked moves on to 4, while level 5 with 5 unlocked repeats. With 16 unlocked,
// 14 moves to 15 but 15 stays, so the cap holds even where the frontier would allow one more.
INSTANTIATE_TEST_SUITE_P(Frontier, NextLevelTest,
                         testing::Values(NextCase{3, 5, 4}, NextCase{5, 5, 5}, NextCase{1, 2, 2},
                                         NextCase{14, 16, 15}, NextCase{15, 16, 15}));

TEST_F(ResultScreenTest, ContinueGoesToTheGarage) {
    MConstants::CurrentLevelNumber = 1;
    RuleScene scene(test::levels(1));
    scene.harness().step();
    endRun(scene, true);
    screenOf(scene).Continue();
    // The flag is static, so it survives the scene change made by the step below.
    EXPECT_TRUE(MainMenuManager::isGoToGrage);
    EXPECT_TRUE(sent(scene, "GameOverExit"));
    scene.harness().step();
    EXPECT_EQ(scene.engine().scenes().activeName(), "UIScene");
}

TEST_F(ResultScreenTest, TheRatingPromptButtons) {
    MConstants::CurrentLevelNumber = 2;
    RuleScene scene(test::levels(3), [](PlayerDataSerializeable& r) {
        r.LastUnlockedLevel = 2;
        r.currentSelectLevel = 2;
    });
    scene.harness().step();
    endRun(scene, true);
    GameOverMenuManager& screen = screenOf(scene);
    ASSERT_TRUE(screen.RateUsUI->activeSelf());
    screen.closeRateUs();
    EXPECT_FALSE(screen.RateUsUI->activeSelf());
    // Closing hides the prompt but leaves it unanswered in the record, whereas NeverShoRateUS
    // marks it as done.
    EXPECT_FALSE(record().isRateUSDone);
    // Shown again by hand, because the first button has already hidden it and the second must be
    // seen to hide it itself.
    screen.RateUsUI->setActive(true);
    screen.NeverShoRateUS();
    EXPECT_FALSE(screen.RateUsUI->activeSelf());
    EXPECT_TRUE(record().isRateUSDone);
    EXPECT_TRUE(scene.engine().openedUrls().empty());
    screen.ShowAd();
    EXPECT_TRUE(screen.GameOverMenu->activeSelf());
    EXPECT_FALSE(screen.ViewAdvertisment->activeSelf());
}

// 75.25 is exact in binary, so no rounding blurs the result: 60 s make 1 minute, leaving 15 s and
// 25 hundredths.
TEST(FloatToTimeTest, TheResultScreensFormatter) {
    EXPECT_EQ(GameOverMenuManager::FloatToTime(75.25f, "#0:00.00"), "1:15.25");
    EXPECT_EQ(GameOverMenuManager::FloatToTime(75.25f, "mm:ss"), "error");
}

} // namespace
} // namespace tw
