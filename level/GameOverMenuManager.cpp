/*
 * Settles a finished run and offers the ways on from it. Enabling the object does the whole
 * settlement: it draws a reward, fills the win or loss panel, decides what the run changes,
 * applies that to the player record and saves it. The buttons then lead back into a level or to
 * the menu scene. MConstants carries the result in and the next level number out, so a handler has
 * to set that number before it calls Retry(). The HUD, clock, vehicles and save data are each
 * optional and checked before use.
 */
#include "level/GameOverMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/TouchButtons.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/SceneLoads.h"
#include "level/TimeText.h"
#include "level/Timer.h"
#include "menus/MainMenuManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

namespace tw {

namespace {

// Handles that the scene leaves empty are skipped, so the callers below need no checks for panels.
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
        .field("cashReward", &GameOverMenuManager::cashReward)
        .field("xpReward", &GameOverMenuManager::xpReward)
        .field("runTime", &GameOverMenuManager::runTime)
        .field("stars", &GameOverMenuManager::stars)
        .field("retryButton", &GameOverMenuManager::retryButton)
        .field("nextButton", &GameOverMenuManager::nextButton)
        .field("highlightColor", &GameOverMenuManager::highlightColor)
        .field("buttonColor", &GameOverMenuManager::buttonColor)
        .field("winSound", &GameOverMenuManager::winSound)
        .field("loseSound", &GameOverMenuManager::loseSound)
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

// Reading the reason also writes the three flags back as the rules return them, so a second call
// may see other flags. onEnable() therefore keeps the text in shownReason_.
std::string GameOverMenuManager::lossReason() {
    const level::rules::LossReason reason = level::rules::lossReason(
        {MConstants::isPassengerMissed, MConstants::isTimeOver, MConstants::isArmyKilled});
    MConstants::isPassengerMissed = reason.after.passengerMissed;
    MConstants::isTimeOver = reason.after.timeOver;
    MConstants::isArmyKilled = reason.after.armyKilled;
    return std::string(reason.text);
}

// Every enabling draws a reward and applies it to the record, so the object is to be enabled once
// per finished run.
void GameOverMenuManager::onEnable() {
    setActive(GameOverMenu, true);
    setActive(ViewAdvertisment, false);
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        hud->LapCompleteRemove();
    }
    if (kits::TouchButtons* buttons = rcMobileButton.get()) {
        buttons->gameOverHandBrake = true;
    }
    const bool won = MConstants::isPlayerWin;
    // Drawn once and then passed both to the labels and to decideRun(), so the amounts shown and
    // the amounts decided on come from the same draw.
    const level::rules::Reward reward = level::rules::drawReward(random(), won);
    if (won) {
        setActive(CompleteUI, true);
        setActive(FailUI, false);
        setActive(loseImage, false);
        winOrLose = "Won";
        shownReason_.clear();
        AnalyticsScript::send(analytics::level_complete(MConstants::CurrentLevelNumber));
    } else {
        setActive(CompleteUI, false);
        setActive(FailUI, true);
        setActive(loseImage, true);
        winOrLose = "Lost";
        shownReason_ = lossReason();
        if (ui::Text* reason = reasonToFail.get()) {
            reason->setText(shownReason_);
        }
        setActive(winImage, false);
        if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
            AnalyticsScript::send(analytics::level_fail(MConstants::CurrentLevelNumber));
        }
    }
    if (ui::Text* label = goldReward.get()) {
        label->setText(std::to_string(reward.gold));
    }
    showRunDetails(reward, won);
    if (PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
        vehicles != nullptr && vehicles->miniMap) {
        // Switches off the root of the map's hierarchy, which hides everything placed around the
        // map along with it.
        vehicles->miniMap->transform().root().object().setActive(false);
    }
    // Without save data the panel and its reward labels are already filled in, but nothing is
    // stored, and the skip button and rating prompt stay as they were.
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (save == nullptr) {
        return;
    }
    PlayerDataSerializeable& record = save->playerData;
    // Has to run before applyRun(), which changes the same record: the decision is made on the
    // state from before this run.
    const level::rules::RunDecision decision =
        level::rules::decideRun(won, MConstants::CurrentLevelNumber, record, reward);
    if (decision.showsRatePrompt) {
        setActive(RateUsUI, true);
    }
    // Set either way, so a button left visible in the scene is hidden when no skip is offered.
    setActive(skipButton, decision.offersSkip);
    if (decision.isRankUp) {
        // Raised only here; the menu scene's level-up pop-up raises the rank when collected.
        MainMenuManager::isRankUp = true;
    }
    // Applied before Save(), so the stored record includes this run, and before the gold label
    // below reads the new total.
    level::rules::applyRun(decision, record);
    save->Save();
    // The HUD's gold count stays in step with the record.
    if (const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get()) {
        if (ui::Text* gold = vehicles->goldText.get()) {
            gold->setText(std::to_string(record.PlayerGold));
        }
    }
}

void GameOverMenuManager::showRunDetails(const level::rules::Reward& reward, bool won) {
    if (ui::Text* label = cashReward.get()) {
        label->setText(std::to_string(reward.cash));
    }
    if (ui::Text* label = xpReward.get()) {
        label->setText(std::to_string(reward.experience));
    }
    const Timer* clock = Timer::Instance.get();
    // The clock is needed here as well as the label; without a Timer the text stays as the scene
    // has it.
    if (ui::Text* label = runTime.get(); label != nullptr && clock != nullptr) {
        label->setText(level::clockText(clock->time));
    }
    // Stars measure the time left, so only a won level against the clock has them.
    const LevelsManager* levels = LevelsManager::instance.get();
    const Level* level =
        levels != nullptr ? levels->level(MConstants::CurrentLevelNumber) : nullptr;
    // `timed` includes the check that the clock exists, which the call to getStars() below relies
    // on.
    const bool timed = won && clock != nullptr && level != nullptr && level->isTimedMission &&
                       !level->isSurvivalMission &&
                       MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL;
    if (ui::Text* label = stars.get()) {
        label->object().setActive(timed);
        if (timed) {
            const int count = clock->getStars();
            std::string text;
            for (int i = 1; i <= 3; ++i) {
                // Fills from the left: a count of 2 gives "★★☆". The text has three signs whatever
                // the count.
                text += i <= count ? "★" : "☆";
            }
            label->setText(text);
        }
    }
    if (audio::AudioSource* sound = (won ? winSound : loseSound).get()) {
        sound->play();
    }
    // The highlight points to the likelier choice, next after a win and retry after a loss. Only
    // the colours change; both buttons keep working.
    if (ui::Image* next = nextButton.get()) {
        next->color = won ? highlightColor : buttonColor;
    }
    if (ui::Image* retry = retryButton.get()) {
        retry->color = won ? buttonColor : highlightColor;
    }
}

// Loads whatever CurrentLevelNumber holds at the time, so it also serves NextLevel() and
// skipLevelYesClick(), which change the number first.
void GameOverMenuManager::Retry() {
    showLoading();
    level::loadLevelScene(engine());
    AnalyticsScript::send(analytics::level_start(MConstants::CurrentLevelNumber));
}

void GameOverMenuManager::NextLevel() {
    const PlayerDataController* save = PlayerDataController::Instance.get();
    if (save != nullptr) {
        // The last unlocked level is passed along so that the rules can take it into account.
        // Without save data the number stays and the same level starts again.
        MConstants::CurrentLevelNumber = level::rules::nextLevel(
            MConstants::CurrentLevelNumber, save->playerData.LastUnlockedLevel);
    }
    Retry();
}

void GameOverMenuManager::Continue() {
    showLoading();
    // A static flag outlives the change of scene, so it can be set here, before the menu scene is
    // loaded.
    MainMenuManager::isGoToGrage = true;
    scenes().load("UIScene");
    AnalyticsScript::send(analytics::GameOverExit());
}

// Only opens the question; the record is not touched until skipLevelYesClick().
void GameOverMenuManager::skipButtonClick() {
    setActive(SkipUI, true);
}

void GameOverMenuManager::skipLevelNoClick() {
    setActive(SkipUI, false);
}

void GameOverMenuManager::skipLevelYesClick() {
    setActive(SkipUI, false);
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        // Changes the record and returns the level to play. Without save data no skip takes place,
        // and Retry() below starts the current level again.
        const int next = level::rules::applySkip(save->playerData);
        // Saved together with the unlock it paid for, so a skip is never lost.
        save->Save();
        MConstants::CurrentLevelNumber = next;
    }
    Retry();
}

// Leaves isRateUSDone as it is, unlike RateUSURL() and NeverShoRateUS(), which both set it on the
// record that decideRun() is given.
void GameOverMenuManager::closeRateUs() {
    setActive(RateUsUI, false);
}

void GameOverMenuManager::RateUSURL() {
    setActive(RateUsUI, false);
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        save->playerData.isRateUSDone = true;
    }
}

void GameOverMenuManager::NeverShoRateUS() {
    RateUSURL();
}

// Brings back the two panel states that onEnable() begins with: the menu shown and the
// advertisement panel hidden.
void GameOverMenuManager::ShowAd() {
    setActive(ViewAdvertisment, false);
    setActive(GameOverMenu, true);
}

std::string GameOverMenuManager::FloatToTime(float toConvert, const std::string& format) {
    return level::floatToTime(toConvert, format);
}

} // namespace tw
