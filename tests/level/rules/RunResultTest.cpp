/*
 * Checks how a finished run is judged and then paid into the player's record. decideRun turns the
 * outcome, the level, the record and a drawn reward into a decision, and applyRun writes that
 * decision to the record, so the two are called in that order with the same record. The other
 * tests cover the random draw, the paid skip, the choice of the next level, the text shown for a
 * loss, and what happens when a saved number already sits at the end of its range.
 */
#include "level/rules/RunResult.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace tw::level::rules {
namespace {

// Cash and experience start at 1000 and 10 in the record built here, and the totals expected from
// applyRun below rest on those figures.
PlayerDataSerializeable recordAt(int lastUnlocked, int selected, int gold, bool rated = false) {
    PlayerDataSerializeable record;
    record.LastUnlockedLevel = lastUnlocked;
    record.currentSelectLevel = selected;
    record.PlayerGold = gold;
    record.PlayerCash = 1000;
    record.xpoints = 10;
    record.isRateUSDone = rated;
    return record;
}

// Level 3 is the newest here and the rank rows run level 2, so neither an unlock nor a skip offer
// mixes into their results.
PlayerDataSerializeable withPoints(int xpoints, int rank) {
    PlayerDataSerializeable record = recordAt(3, 3, 0);
    record.xpoints = xpoints;
    record.Rank = rank;
    return record;
}

// In order: cash, experience, gold. The 250 experience is what the rank rows count on to land on a
// threshold or one point short of it.
constexpr Reward kDrawn{700, 250, 120};

struct RunCase {
    const char* what;
    bool won;
    int level;
    PlayerDataSerializeable record;
    // Rows that leave out the last member, isRankUp, expect its default.
    RunDecision expected;
};

class DecideRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(DecideRun, PaysUnlocksAndOffers) {
    const RunCase& c = GetParam();
    // The record is const here, so deciding a run cannot pay it; that is left to applyRun.
    const RunDecision d = decideRun(c.won, c.level, c.record, kDrawn);
    EXPECT_EQ(d.reward.cash, c.expected.reward.cash);
    EXPECT_EQ(d.reward.experience, c.expected.reward.experience);
    EXPECT_EQ(d.reward.gold, c.expected.reward.gold);
    EXPECT_EQ(d.unlocksNextLevel, c.expected.unlocksNextLevel);
    EXPECT_EQ(d.showsRatePrompt, c.expected.showsRatePrompt);
    EXPECT_EQ(d.offersSkip, c.expected.offersSkip);
    EXPECT_EQ(d.isRankUp, c.expected.isRankUp);
}

// A skip is offered after a loss on the newest level with at least kSkipPrice gold. Winning level
// 5, which opens level 6, asks for a rating, while winning level 4 does not. For the rank, 250 +
// 250 points reach 500 and raise it, 249 + 250 = 499 do not, and 1000 + 250 = 1250 stay short of
// the 1500 that rank 3 needs.
INSTANTIATE_TEST_SUITE_P(
    Table, DecideRun,
    ::testing::Values(
        RunCase{"WonNewest", true, 4, recordAt(4, 4, 0), {kDrawn, true, false, false}},
        RunCase{
            "WonOlderUnlocksNothing", true, 2, recordAt(4, 4, 0), {kDrawn, false, false, false}},
        RunCase{"WonNewestIntoAThirdAsksForARating",
                true,
                5,
                recordAt(5, 5, 0),
                {kDrawn, true, true, false}},
        RunCase{"RatedPlayersAreNotAskedAgain",
                true,
                5,
                recordAt(5, 5, 0, true),
                {kDrawn, true, false, false}},
        RunCase{
            "LostPaysNoGold", false, 3, recordAt(3, 3, 0), {{700, 250, 0}, false, false, false}},
        RunCase{"LostNewestWithEnoughGoldOffersASkip",
                false,
                3,
                recordAt(3, 3, kSkipPrice),
                {{700, 250, 0}, false, false, true}},
        RunCase{"OneGoldShortOffersNone",
                false,
                3,
                recordAt(3, 3, kSkipPrice - 1),
                {{700, 250, 0}, false, false, false}},
        RunCase{"LostOlderOffersNone",
                false,
                2,
                recordAt(3, 3, 5000),
                {{700, 250, 0}, false, false, false}},
        // Rank 2 is reached at 500 points, rank 3 at 1500.
        RunCase{"PointsReachingTheNextRankRaiseARankUp",
                false,
                2,
                withPoints(250, 1),
                {{700, 250, 0}, false, false, false, true}},
        RunCase{"OnePointShortRaisesNone",
                true,
                2,
                withPoints(249, 1),
                {kDrawn, false, false, false, false}},
        RunCase{"TheRankAfterNeedsItsOwnThreshold",
                true,
                2,
                withPoints(1000, 2),
                {kDrawn, false, false, false, false}},
        RunCase{"AnUncollectedRankIsDueAgain",
                true,
                2,
                withPoints(4000, 1),
                {kDrawn, false, false, false, true}}),
    [](const ::testing::TestParamInfo<RunCase>& p) { return std::string(p.param.what); });

// The win pays 50 + 120 = 170 gold, 1000 + 700 = 1700 cash and 10 + 250 = 260 points.
TEST(ApplyRun, CreditsTheRewardAndMovesTheFrontier) {
    PlayerDataSerializeable record = recordAt(4, 4, 50);
    applyRun(decideRun(true, 4, record, kDrawn), record);
    EXPECT_EQ(record.LastUnlockedLevel, 5);
    EXPECT_EQ(record.currentSelectLevel, 5);
    EXPECT_EQ(record.PlayerGold, 170);
    EXPECT_EQ(record.PlayerCash, 1700);
    EXPECT_EQ(record.xpoints, 260);

    // Carries on with the record just paid: a loss adds 700 cash to reach 2400, but no gold, and
    // leaves the unlocked level where it was.
    applyRun(decideRun(false, 5, record, kDrawn), record);
    EXPECT_EQ(record.LastUnlockedLevel, 5);
    EXPECT_EQ(record.PlayerGold, 170);
    EXPECT_EQ(record.PlayerCash, 2400);
}

TEST(DrawReward, StaysInsideItsRangesAndPaysGoldOnlyForAWin) {
    // A fixed seed keeps the 200 draws the same from run to run, so a failure can be repeated.
    // Wins and losses alternate, a hundred of each.
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const bool won = i % 2 == 0;
        const Reward r = drawReward(random, won);
        EXPECT_GE(r.cash, 500);
        EXPECT_LE(r.cash, 999);
        EXPECT_GE(r.experience, 200);
        EXPECT_LE(r.experience, 299);
        if (won) {
            EXPECT_GE(r.gold, 100);
            EXPECT_LE(r.gold, 149);
        } else {
            EXPECT_EQ(r.gold, 0);
        }
    }
}

// Returns the level to play: 800 gold less the price of 500 leaves 300, and level 7 follows level
// 6. On the last level the return value stays there although the unlocked number still goes one
// past it.
TEST(ApplySkip, CostsTheSkipPriceAndPlaysTheNextLevel) {
    PlayerDataSerializeable record = recordAt(6, 6, 800);
    EXPECT_EQ(applySkip(record), 7);
    EXPECT_EQ(record.PlayerGold, 300);
    EXPECT_EQ(record.LastUnlockedLevel, 7);
    EXPECT_EQ(record.currentSelectLevel, 7);
    // There is no level after the last one.
    PlayerDataSerializeable last = recordAt(kLevelCount, kLevelCount, 800);
    EXPECT_EQ(applySkip(last), kLevelCount);
    EXPECT_EQ(last.LastUnlockedLevel, kLevelCount + 1);
}

// A save may hold any 32-bit value (the platform's own sample has xpoints 2147483647): paying a
// run or a skip then stops at the end of the range instead of wrapping round to the other end.
TEST(RecordAtItsLimits, RunsAndSkipsStopAtTheEndsOfTheRange) {
    using Field = std::int32_t PlayerDataSerializeable::*;
    struct Step {
        const char* field;
        Field member;
        // Held in 64 bits so that adding it to a 32-bit limit cannot overflow before the sum is
        // clamped.
        std::int64_t afterRun; // what a won run on the newest level adds
        std::int64_t afterSkip;
    };
    const Step steps[] = {
        {"PlayerGold", &PlayerDataSerializeable::PlayerGold, kDrawn.gold, -kSkipPrice},
        {"PlayerCash", &PlayerDataSerializeable::PlayerCash, kDrawn.cash, 0},
        {"xpoints", &PlayerDataSerializeable::xpoints, kDrawn.experience, 0},
        {"LastUnlockedLevel", &PlayerDataSerializeable::LastUnlockedLevel, 1, 1},
        {"currentSelectLevel", &PlayerDataSerializeable::currentSelectLevel, 1, 1},
    };
    // At the upper limit a gain of 120 gold leaves 2147483647, while at the lower one it gives
    // -2147483528.
    const auto inRange = [](std::int64_t value) {
        return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    };
    for (const std::int32_t limit :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(limit);
        PlayerDataSerializeable record;
        for (const Step& step : steps) {
            record.*step.member = limit;
        }
        // The level passed equals LastUnlockedLevel, so the win counts as one on the newest level
        // even at these values.
        const RunDecision decision = decideRun(true, limit, record, kDrawn);
        EXPECT_TRUE(decision.unlocksNextLevel);
        applyRun(decision, record);
        for (const Step& step : steps) {
            EXPECT_EQ(record.*step.member, inRange(std::int64_t{limit} + step.afterRun))
                << step.field;
        }
        // Puts the limits back, so that the skip is measured from them and not from what the run
        // left behind.
        for (const Step& step : steps) {
            record.*step.member = limit;
        }
        // Works without looking at the balance: with the gold at the lower limit the level still
        // moves on by one and the gold stays where it is.
        applySkip(record);
        for (const Step& step : steps) {
            EXPECT_EQ(record.*step.member, inRange(std::int64_t{limit} + step.afterSkip))
                << step.field;
        }
    }
}

// Level 5 stays at 5 while 6 is locked, and level 7 with 5 unlocked is kept rather than pulled
// back.
TEST(NextLevel, MovesOnOnlyToAnUnlockedLevelAndNeverPastTheLast) {
    const struct {
        int level;
        int lastUnlocked;
        int expected;
    } cases[] = {{3, 5, 4}, {5, 5, 5}, {7, 5, 7}, {kLevelCount, kLevelCount + 1, kLevelCount}};
    for (const auto& c : cases) {
        EXPECT_EQ(nextLevel(c.level, c.lastUnlocked), c.expected)
            << c.level << " with " << c.lastUnlocked << " unlocked";
    }
}

// The flags stand in the order they are tried: missed passenger, time over, soldier hurt. With
// none set, the crash text is the answer.
struct LossCase {
    const char* what;
    LossFlags before;
    std::string_view text;
    LossFlags after;
};

class LossReasons : public ::testing::TestWithParam<LossCase> {};

TEST_P(LossReasons, TheFirstThatAppliesIsShownAndClearedAsTheTableSays) {
    const LossCase& c = GetParam();
    // A call handles one reason and hands back the flags to keep. {true, true, true} gives the
    // passenger text and {false, true, true}; passing those in again gives the time-over text and
    // changes nothing, so the soldier's flag waits behind the clock's.
    const LossReason reason = lossReason(c.before);
    EXPECT_EQ(reason.text, c.text);
    EXPECT_EQ(reason.after, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LossReasons,
    ::testing::Values(
        LossCase{"Crash", {false, false, false}, "车撞坏了！", {false, false, false}},
        LossCase{"PassengerMissedFirstAndCleared",
                 {true, true, true},
                 "你错过了配送环节！",
                 {false, true, true}},
        // The clock's flag stays until the next level starts.
        LossCase{"TimeOverStays", {false, true, true}, "超时了！", {false, true, true}},
        LossCase{"ArmyKilledCleared", {false, false, true}, "你伤了士兵！", {false, false, false}}),
    [](const ::testing::TestParamInfo<LossCase>& p) { return std::string(p.param.what); });

} // namespace
} // namespace tw::level::rules
