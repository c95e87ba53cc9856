#pragma once

#include "engine/core/Component.h"
#include "level/rules/RunResult.h"

#include <string>

namespace tw {

namespace audio {
class AudioSource;
}
namespace ui {
class Image;
class Text;
} // namespace ui
namespace kits {
class CarController;
class TouchButtons;
} // namespace kits

// The result screen. When its panel opens it shows the outcome and a loss's reason, pays the
// run's reward (gold only for a win), moves the unlock frontier after a won newest level, offers
// a paid skip after a lost one and now and then the rating prompt, and saves. Its buttons retry,
// go on to the next level, skip, or return to the menu scene. What a run pays and unlocks is
// decided in level/rules; this component shows it and applies it.
class GameOverMenuManager : public Component {
    TW_COMPONENT(GameOverMenuManager)
public:
    static void describe(TypeBuilder<GameOverMenuManager>& t);

    static constexpr int kSkipPrice = level::rules::kSkipPrice;

    Handle<SceneObject> racingModeUi;
    // The skip confirmation pop-up.
    Handle<SceneObject> SkipUI;
    Handle<SceneObject> skipButton;
    Handle<SceneObject> CompleteUI;
    Handle<SceneObject> FailUI;
    Handle<SceneObject> RateUsUI;
    Handle<kits::CarController> currentCarController;
    Handle<SceneObject> winImage;
    Handle<SceneObject> loseImage;
    Handle<ui::Text> goldReward;
    Handle<ui::Text> reasonToFail;
    // "Won" or "Lost" once the panel has opened.
    std::string winOrLose;
    Handle<kits::TouchButtons> rcMobileButton;
    int index = 0;
    Handle<SceneObject> GameOverMenu;
    Handle<SceneObject> ViewAdvertisment;
    // What the run paid besides gold, how long it took, and its stars on a won timed level.
    Handle<ui::Text> cashReward;
    Handle<ui::Text> xpReward;
    Handle<ui::Text> runTime;
    Handle<ui::Text> stars;
    // The button most likely wanted next stands out: the next level after a win, retry after a
    // loss.
    Handle<ui::Image> retryButton;
    Handle<ui::Image> nextButton;
    Color highlightColor{0.2f, 0.5f, 0.24f, 0.92f};
    // Played as the panel opens, for a win or a loss.
    Handle<audio::AudioSource> winSound;
    Handle<audio::AudioSource> loseSound;
    Color buttonColor{0.3f, 0.36f, 0.2f, 0.92f};

    void Retry();
    void NextLevel();
    // Back to the menu scene, with the garage open.
    void Continue();
    void skipButtonClick();
    void skipLevelYesClick();
    void skipLevelNoClick();
    void closeRateUs();
    void RateUSURL();
    void NeverShoRateUS();
    void ShowAd();

    // A time in seconds through a named format ("#0:00.00" gives "1:15.25"); "error" for a
    // format it does not know.
    static std::string FloatToTime(float toConvert, const std::string& format);

    // The loss reason shown when the panel opened; empty for a win or before it opened.
    const std::string& shownReason() const { return shownReason_; }

protected:
    void onEnable() override;

private:
    // Picks the reason text of a lost run and clears the flags the table says.
    static std::string lossReason();
    void showRunDetails(const level::rules::Reward& reward, bool won);

    std::string shownReason_;
};

} // namespace tw
