/*
 * Chooses which level is played and gives other code access to it. On waking it settles
 * MConstants::CurrentLevelNumber into the valid range and, in level mode, activates that level's
 * object. Later lookups through current read the same shared number, so changing it afterwards
 * changes what current returns without activating anything.
 */
#include "level/LevelsManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/core/Engine.h"
#include "level/Level.h"

#include <algorithm>

namespace tw {

void LevelsManager::describe(TypeBuilder<LevelsManager>& t) {
    t.field("Levels", &LevelsManager::Levels)
        .field("currentLevelsNumbersOfLaps", &LevelsManager::currentLevelsNumbersOfLaps)
        .field("totalVehicleReachedBeforePlayer", &LevelsManager::totalVehicleReachedBeforePlayer)
        .field("PlayerPosition", &LevelsManager::PlayerPosition)
        .field("PlayerLaps", &LevelsManager::PlayerLaps)
        .field("startTime", &LevelsManager::startTime)
        .field("endTime", &LevelsManager::endTime)
        .field("currentLevel", &LevelsManager::currentLevel)
        .field("ranksList", &LevelsManager::ranksList)
        .field("greenCheckPointMaterial", &LevelsManager::greenCheckPointMaterial)
        .field("Env", &LevelsManager::Env)
        .field("skyMats", &LevelsManager::skyMats)
        .field("Bot", &LevelsManager::Bot)
        .field("coinAnim", &LevelsManager::coinAnim)
        .method("SetStartTime", &LevelsManager::SetStartTime)
        .method("SetEndTime", &LevelsManager::SetEndTime);
}

void LevelsManager::awake() {
    instance = this;
    if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
        // A number out of range means no usable choice was made, so the save's last unlocked level
        // is taken. A valid number such as 3 is kept even if the save is further on.
        if (MConstants::CurrentLevelNumber < 1 || MConstants::CurrentLevelNumber > kLevelCount) {
            if (PlayerDataController* save = PlayerDataController::Instance.get()) {
                MConstants::CurrentLevelNumber = save->playerData.LastUnlockedLevel;
            }
        }
    }
    // Winning or skipping level 15 unlocks "level 16", which does not exist: the last level is
    // played instead (in free mode too, which reads a level's start point).
    MConstants::CurrentLevelNumber = std::clamp(MConstants::CurrentLevelNumber, 1, kLevelCount);
    if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL) {
        return;
    }
    // The list may be shorter than the level count or hold an empty entry; then no level is
    // activated.
    if (Level* playing = level(MConstants::CurrentLevelNumber)) {
        playing->object().setActive(true);
    }
}

void LevelsManager::SetStartTime() {
    startTime = static_cast<float>(time().time());
}

void LevelsManager::SetEndTime() {
    endTime = static_cast<float>(time().time());
}

Level* LevelsManager::level(int number) const {
    // The lower bound is tested first, so the cast never sees a negative number and number - 1
    // cannot fall below entry 0.
    if (number < 1 || static_cast<std::size_t>(number) > Levels.size()) {
        return nullptr;
    }
    return Levels[static_cast<std::size_t>(number - 1)].get();
}

// This is static so that callers need no manager of their own, and they must handle null: there
// may be no live manager or no such level.
Level* LevelsManager::current() {
    LevelsManager* manager = instance.get();
    return manager != nullptr ? manager->level(MConstants::CurrentLevelNumber) : nullptr;
}

} // namespace tw
