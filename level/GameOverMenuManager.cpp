/*
 * Settles a finished run and leads out of it. onEnable() reads the outcome from the MConstants
 * flags that gameplay left behind, sets up the panels, then updates the player's record and saves
 * it once. The buttons work on that record and on MConstants::CurrentLevelNumber: NextLevel() and
 * skipLevelYesClick() choose the number first and then share Retry() to load it. Scene objects are
 * optional throughout, and without a PlayerDataController the screen still opens but pays nothing.
 */
#include "level/GameOverMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/TouchButtons.h"
#include "level/HudMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/SceneLoads.h"
#include "level/TimeText.h"
#include "menus/MainMenuManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

#include <algorithm>

namespace tw {

namespace {

// Lets callers pass handles that a scene has left unassigned.
void setActive(const Handle<SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

void showLoading() {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        setActive(hud->loading, true);
    }
}

} // namespace

void GameOverMenuManager::describe(TypeBuilder<GameOverMenuManager>& t) {
    t.field("racingModeUi", &GameOverMenuManager::racingModeUi)
        .field("SkipUI", &GameOverMenuManager::SkipUI)
        .field("skipButton", &GameOverMenuManager::skipButton)
        .field("CompleteUI", &GameOverMenuManager::CompleteUI)
        .field("FailUI", &GameOverMenuManager::FailUI)
        .field("RateUsUI", &GameOverMenuManager::RateUsUI)
        .field("currentCarController", &GameOverMenuManager::currentCarController)
        .field("winImage", &GameOverMenuManager::winImage)
        .field("loseImage", &GameOverMenuManager::loseImage)
        .field("goldReward", &GameOverMenuManager::goldReward)
        .field("reasonToFail", &GameOverMenuManager::reasonToFail)
        .field("winOrLose", &GameOverMenuManager::winOrLose)
        .field("rcMobileButton", &GameOverMenuManager::rcMobileButton)
        .field("index", &GameOverMenuManager::index)
        .field("GameOverMenu", &GameOverMenuManager::GameOverMenu)
        .field("ViewAdvertisment", &GameOverMenuManager::ViewAdvertisment)
        .method("Retry", &GameOverMenuManager::Retry)
        .method("NextLevel", &GameOverMenuManager::NextLevel)
        .method("Continue", &GameOverMenuManager::Continue)
        .method("skipButtonClick", &GameOverMenuManager::skipButtonClick)
        .method("skipLevelYesClick", &GameOverMenuManager::skipLevelYesClick)
        .method("skipLevelNoClick", &GameOverMenuManager::skipLevelNoClick)
        .method("closeRateUs", &GameOverMenuManager::closeRateUs)
        .method("RateUSURL", &GameOverMenuManager::RateUSURL)
        .method("NeverShoRateUS", &GameOverMenuManager::NeverShoRateUS)
        .method("ShowAd", &GameOverMenuManager::ShowAd);
}

std::string GameOverMenuManager::lossReason() {
    // The first match wins, in the order missed delivery, time, soldier; a crash is the fallback
    // when no flag is set. The delivery and soldier flags are cleared as they are used, so the
    // next loss does not show them again.
    if (MConstants::isPassengerMissed) {
        MConstants::isPassengerMissed = false;
        return "你错过了配送环节！";
    }
    if (MConstants::isTimeOver) {
        // Cleared when the next level's clock starts.
        return "超时了！";
    }
    if (MConstants::isArmyKilled) {
        MConstants::isArmyKilled = false;
        return "你伤了士兵！";
    }
    return "车撞坏了！";
}

void GameOverMenuManager::onEnable() {
    setActive(GameOverMenu, true);
    setActive(ViewAdvertisment, false);
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        hud->LapCompleteRemove();
    }
    if (kits::TouchButtons* buttons = rcMobileButton.get()) {
        // Set for wins and losses alike, and not reset here.
        buttons->gameOverHandBrake = true;
    }
    // Cash and experience are drawn whatever the outcome; gold stays 0 unless the run was won.
    const int cash = random().rangeInt(500, 1000);
    const int experience = random().rangeInt(200, 300);
    int gold = 0;
    const bool won = MConstants::isPlayerWin;
    if (won) {
        setActive(CompleteUI, true);
        setActive(FailUI, false);
        setActive(loseImage, false);
        winOrLose = "Won";
        // Drops the reason of an earlier loss, should this same panel open again.
        shownReason_.clear();
        gold = random().rangeInt(100, 150);
        AnalyticsScript::send(analytics::level_complete(MConstants::CurrentLevelNumber));
    } else {
        setActive(CompleteUI, false);
        setActive(FailUI, true);
        setActive(loseImage, true);
        winOrLose = "Lost";
        // Kept in a member because lossReason() clears flags: a second call could return a
        // different text.
        shownReason_ = lossReason();
        if (ui::Text* reason = reasonToFail.get()) {
            reason->setText(shownReason_);
        }
        setActive(winImage, false);
        // Losses are reported in LEVEL mode only.
        if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
            AnalyticsScript::send(analytics::level_fail(MConstants::CurrentLevelNumber));
        }
    }
    if (ui::Text* label = goldReward.get()) {
        label->setText(std::to_string(gold));
    }
    if (PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
        vehicles != nullptr && vehicles->miniMap) {
        // Switches off the whole hierarchy the minimap belongs to, not just the map object.
        vehicles->miniMap->transform().root().object().setActive(false);
    }
    PlayerDataController* save = PlayerDataController::Instance.get();
    // Everything below changes the record, so without one the work ends here.
    if (save == nullptr) {
        return;
    }
    PlayerDataSerializeable& record = save->playerData;
    // Winning an older level again unlocks nothing: with level 7 as the newest, a win on 7 moves
    // it to 8, a win on 4 leaves it at 7.
    if (won && MConstants::CurrentLevelNumber == record.LastUnlockedLevel) {
        ++record.LastUnlockedLevel;
        ++record.currentSelectLevel;
        // Tests the number after the increase: going from 5 to 6 prompts, from 6 to 7 does not.
        // Once isRateUSDone is set the prompt stays away.
        if (!record.isRateUSDone && record.currentSelectLevel % 3 == 0) {
            setActive(RateUsUI, true);
        }
    }
    // Offered on the gold held before this run's reward.
    setActive(skipButton, record.PlayerGold >= kSkipPrice && !won &&
                              MConstants::CurrentLevelNumber == record.LastUnlockedLevel);
    record.PlayerGold += gold;
    record.PlayerCash += cash;
    record.xpoints += experience;
    // One save covers both the unlock and the reward.
    save->Save();
}

void GameOverMenuManager::Retry() {
    // Shown before the load is requested. NextLevel() and skipLevelYesClick() end here too, so
    // CurrentLevelNumber must already hold the level to play.
    showLoading();
    level::loadLevelScene(engine());
    AnalyticsScript::send(analytics::level_start(MConstants::CurrentLevelNumber));
}

void GameOverMenuManager::NextLevel() {
    const PlayerDataController* save = PlayerDataController::Instance.get();
    // Advances only to a level already unlocked; otherwise the same one is played again. With 8 as
    // the newest, 7 goes on to 8, while 8 repeats. The cap holds the number at the last level when
    // the unlock count has run past it.
    if (save != nullptr && MConstants::CurrentLevelNumber < save->playerData.LastUnlockedLevel) {
        MConstants::CurrentLevelNumber = std::min(MConstants::CurrentLevelNumber + 1, kLevelCount);
    }
    Retry();
}

void GameOverMenuManager::Continue() {
    showLoading();
    // A static flag outlives the scene change, so it is set before the menu scene loads.
    MainMenuManager::isGoToGrage = true;
    scenes().load("UIScene");
    AnalyticsScript::send(analytics::GameOverExit());
}

void GameOverMenuManager::skipButtonClick() {
    setActive(SkipUI, true);
}

void GameOverMenuManager::skipLevelNoClick() {
    setActive(SkipUI, false);
}

void GameOverMenuManager::skipLevelYesClick() {
    setActive(SkipUI, false);
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        PlayerDataSerializeable& record = save->playerData;
        // Relies on onEnable() having shown the skip button only with enough gold; the amount is
        // not tested here.
        record.PlayerGold -= kSkipPrice;
        ++record.LastUnlockedLevel;
        ++record.currentSelectLevel;
        // Saved together with the unlock it paid for, so a skip is never lost.
        save->Save();
        // There is no level after the last one: skipping level 15 plays it again.
        MConstants::CurrentLevelNumber = std::min(record.currentSelectLevel, kLevelCount);
    }
    // Reached without a player record as well, in which case the current level is simply replayed.
    Retry();
}

void GameOverMenuManager::closeRateUs() {
    // Leaves isRateUSDone unset, so the prompt can return at a later multiple of three.
    setActive(RateUsUI, false);
}

void GameOverMenuManager::RateUSURL() {
    setActive(RateUsUI, false);
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        // Changed in memory here; it is stored with the next Save().
        save->playerData.isRateUSDone = true;
    }
}

void GameOverMenuManager::NeverShoRateUS() {
    // Declining for good has the same effect as accepting: the prompt closes and is marked done.
    RateUSURL();
}

void GameOverMenuManager::ShowAd() {
    // Returns from the advertisement panel to the result panel, the state onEnable() starts with.
    setActive(ViewAdvertisment, false);
    setActive(GameOverMenu, true);
}

std::string GameOverMenuManager::FloatToTime(float toConvert, const std::string& format) {
    return level::floatToTime(toConvert, format);
}

} // namespace tw
