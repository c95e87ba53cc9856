#pragma once

#include <string_view>

namespace tw {

struct PlayerDataSerializeable;
class Random;

namespace level::rules {

// What a finished run pays: cash and experience for every run, gold only for a win.
struct Reward {
    int cash = 0;
    int experience = 0;
    int gold = 0;
};

// Draws a run's reward, cash first, then experience, then (for a win) gold.
Reward drawReward(Random& random, bool won);

// What the result screen does with a finished run, decided before any of it is applied.
struct RunDecision {
    Reward reward;
    // The newest level was won: the frontier moves on by one level.
    bool unlocksNextLevel = false;
    // Every third level unlocked asks for a rating, until the player has answered.
    bool showsRatePrompt = false;
    // The newest level was lost with enough gold (before this run's reward) to skip it.
    bool offersSkip = false;
    // The points with this run's reach the next rank: the menu scene offers the level-up.
    bool isRankUp = false;
};

inline constexpr int kSkipPrice = 500;

RunDecision decideRun(bool won, int levelNumber, const PlayerDataSerializeable& record,
                      const Reward& reward);

// Moves the frontier and credits the reward; the caller saves.
void applyRun(const RunDecision& decision, PlayerDataSerializeable& record);

// Pays for skipping the newest level and unlocks the next one; gives the level to play now
// (there is none after the last, so skipping it plays it again).
int applySkip(PlayerDataSerializeable& record);

// The level "next level" plays: the following one once it is unlocked, else the same again.
int nextLevel(int levelNumber, int lastUnlockedLevel);

// The outcome flags a loss is explained by.
struct LossFlags {
    bool passengerMissed = false;
    bool timeOver = false;
    bool armyKilled = false;

    bool operator==(const LossFlags&) const = default;
};

// The text the result screen shows for a lost run and the flags as they are left afterwards.
struct LossReason {
    std::string_view text;
    LossFlags after;
};

LossReason lossReason(const LossFlags& flags);

} // namespace level::rules
} // namespace tw
