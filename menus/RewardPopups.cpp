/*
 * Three independent pop-ups that set up their content when enabled and act through methods
 * registered by name. The two reward pop-ups fetch the live record again when the reward is
 * collected and save it at once. The rating prompt instead closes itself and at most marks the
 * record in memory.
 */
#include "menus/RewardPopups.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "core/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"

namespace tw {

void CongratsPopup::describe(TypeBuilder<CongratsPopup>& t) {
    t.field("Reward", &CongratsPopup::Reward)
        .field("requiredCoins", &CongratsPopup::requiredCoins)
        .method("giveReward", &CongratsPopup::giveReward);
}

void CongratsPopup::onEnable() {
    playerData = menus::liveRecord();
    menus::showNumber(requiredCoins, Reward);
}

void CongratsPopup::giveReward() {
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        // The addition saturates, so a balance near its limit stops there instead of overflowing.
        addSaturating(record->PlayerGold, Reward);
        menus::saveRecord();
    }
}

void LevelUpMenuManager::describe(TypeBuilder<LevelUpMenuManager>& t) {
    t.field("Reward", &LevelUpMenuManager::Reward)
        .field("requiredCoins", &LevelUpMenuManager::requiredCoins)
        .field("rankText", &LevelUpMenuManager::rankText)
        .method("giveReward", &LevelUpMenuManager::giveReward);
}

void LevelUpMenuManager::onEnable() {
    playerData = menus::liveRecord();
    menus::showNumber(requiredCoins, Reward);
    if (playerData != nullptr) {
        // The stored rank is still the old one here, as giveReward raises it later: a stored 4
        // shows as 5. Widening comes before the + 1, so the largest rank cannot overflow.
        menus::showNumber(rankText, static_cast<long long>(playerData->Rank) + 1);
    }
}

void LevelUpMenuManager::giveReward() {
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        addSaturating(record->PlayerGold, Reward);
        // Gold and rank both change before the single save, so they are stored together.
        addSaturating(record->Rank, 1);
        menus::saveRecord();
    }
}

void RateUIMenuManager::describe(TypeBuilder<RateUIMenuManager>& t) {
    t.field("UI1", &RateUIMenuManager::UI1)
        .field("UI2", &RateUIMenuManager::UI2)
        .method("enjoyingGame", &RateUIMenuManager::enjoyingGame)
        .method("closeRateUs", &RateUIMenuManager::closeRateUs)
        .method("RateUSURL", &RateUIMenuManager::RateUSURL)
        .method("NeverShoRateUS", &RateUIMenuManager::NeverShoRateUS);
}

void RateUIMenuManager::onEnable() {
    // Restarts at the first step, even if the prompt was last closed at the second.
    menus::setActive(UI1, true);
    menus::setActive(UI2, false);
}

void RateUIMenuManager::enjoyingGame() {
    menus::setActive(UI1, false);
    menus::setActive(UI2, true);
}

// Unlike the other two ways out, this leaves isRateUSDone as it was.
void RateUIMenuManager::closeRateUs() {
    object().setActive(false);
}

void RateUIMenuManager::RateUSURL() {
    object().setActive(false);
    engine().openUrl(MConstants::RATE_US);
    // Reaches the file with the next save of any screen.
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        record->isRateUSDone = true;
    }
}

void RateUIMenuManager::NeverShoRateUS() {
    object().setActive(false);
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        // Set in memory only, as in RateUSURL; a later save stores it.
        record->isRateUSDone = true;
    }
}

} // namespace tw
