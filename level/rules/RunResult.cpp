/*
 * Works out what a finished run pays and changes, keeping decision and effect apart. decideRun()
 * only reads the record, and applyRun() then writes the decision to it, so the decision must be
 * made first: afterwards the frontier and the gold have moved. Additions to the record go through
 * saturating helpers rather than plain sums.
 */
#include "level/rules/RunResult.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "core/Rank.h"
#include "core/Saturating.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace tw::level::rules {

Reward drawReward(Random& random, bool won) {
    Reward reward;
    reward.cash = random.rangeInt(500, 1000);
    reward.experience = random.rangeInt(200, 300);
    if (won) {
        reward.gold = random.rangeInt(100, 150);
    }
    return reward;
}

RunDecision decideRun(bool won, int levelNumber, const PlayerDataSerializeable& record,
                      const Reward& reward) {
    RunDecision decision;
    decision.reward = reward;
    // A lost run pays no gold even if the reward passed in carries some.
    if (!won) {
        decision.reward.gold = 0;
    }
    const bool newest = levelNumber == record.LastUnlockedLevel;
    decision.unlocksNextLevel = won && newest;
    // Tests the value applyRun() is about to store: with currentSelectLevel at 5 the sum is 6,
    // divisible by 3, so the prompt shows.
    decision.showsRatePrompt = decision.unlocksNextLevel && !record.isRateUSDone &&
                               saturatingAdd(record.currentSelectLevel, 1) % 3 == 0;
    decision.offersSkip = !won && newest && record.PlayerGold >= kSkipPrice;
    // Added in 64 bits, so points near the int limit cannot overflow before the comparison.
    decision.isRankUp = reachesNextRank(
        static_cast<std::int64_t>(record.xpoints) + decision.reward.experience, record.Rank);
    return decision;
}

void applyRun(const RunDecision& decision, PlayerDataSerializeable& record) {
    if (decision.unlocksNextLevel) {
        addSaturating(record.LastUnlockedLevel, 1);
        addSaturating(record.currentSelectLevel, 1);
    }
    addSaturating(record.PlayerGold, decision.reward.gold);
    addSaturating(record.PlayerCash, decision.reward.cash);
    addSaturating(record.xpoints, decision.reward.experience);
}

// Does not check the balance itself; the caller relies on offersSkip, which requires at least
// kSkipPrice.
int applySkip(PlayerDataSerializeable& record) {
    addSaturating(record.PlayerGold, -kSkipPrice);
    addSaturating(record.LastUnlockedLevel, 1);
    addSaturating(record.currentSelectLevel, 1);
    // Only the returned level is capped at kLevelCount; the stored one may lie beyond it.
    return std::min(record.currentSelectLevel, kLevelCount);
}

int nextLevel(int levelNumber, int lastUnlockedLevel) {
    // With level 6 as the last unlocked, 4 leads to 5 while 6 stays 6.
    return levelNumber < lastUnlockedLevel ? std::min(levelNumber + 1, kLevelCount) : levelNumber;
}

// The first matching flag wins, in the order tested, and only that cause may be cleared: with
// passengerMissed and armyKilled both set, armyKilled is still set afterwards. No flag at all
// means a wrecked car.
LossReason lossReason(const LossFlags& flags) {
    LossReason reason{"", flags};
    if (flags.passengerMissed) {
        reason.text = "你错过了配送环节！";
        reason.after.passengerMissed = false;
    } else if (flags.timeOver) {
        // Cleared when the next level's clock starts.
        reason.text = "超时了！";
    } else if (flags.armyKilled) {
        reason.text = "你伤了士兵！";
        reason.after.armyKilled = false;
    } else {
        reason.text = "车撞坏了！";
    }
    return reason;
}

} // namespace tw::level::rules
