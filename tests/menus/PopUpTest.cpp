#include "MenuScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "kits/vehicle/DrivingSettings.h"
#include "menus/MainMenuManager.h"
#include "menus/RewardPopups.h"
#include "menus/SettingMenuManger.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The looks of the three steering buttons: which of them shows its chosen picture.
struct Looks {
    bool buttons;
    bool tilt;
    bool wheel;
    bool operator==(const Looks&) const = default;
};

void PrintTo(const Looks& l, std::ostream* os) {
    *os << "buttons " << l.buttons << ", tilt " << l.tilt << ", wheel " << l.wheel;
}

class Settings : public MenuScene {
protected:
    void openSettings() {
        open();
        press("MainMenuManager", "openSettings");
    }
    bool chosen(const std::string& option) const {
        const auto* image = h.component<ui::Image>("Settings/Box/Rows/Steering/" + option);
        return image != nullptr && image->sprite().name == "ui/option_on.png";
    }
    Looks looks() const { return {chosen("Buttons"), chosen("Tilt"), chosen("Wheel")}; }
    kits::DrivingSettings& steering() { return h->part<kits::DrivingSettings>(); }
};

TEST_F(Settings, OpeningReappliesTheStoredChoiceReportsItOnceAndSaves) {
    record().SelectedControl = 1;
    record().isSoundOn = false;
    open();
    steering().useAccelerometerForSteering = false;
    record().PlayerGold = 4321; // not yet saved
    press("MainMenuManager", "openSettings");
    EXPECT_EQ(looks(), (Looks{false, true, false}));
    EXPECT_TRUE(steering().useAccelerometerForSteering);
    EXPECT_FALSE(h.component<ui::Toggle>("Settings/Box/Rows/Sound/SoundToggle")->isOn());
    EXPECT_THAT(events(), ElementsAre("ChangeController ControllerType=Tilt"));
    EXPECT_EQ(saved().PlayerGold, 4321);
}

struct ChoiceCase {
    int index;
    Looks looks;
    bool accelerometer;
    bool wheel;
    const char* event;
};

class SteeringChoice : public Settings, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(SteeringChoice, ShowsStoresAndAppliesTheChoice) {
    const ChoiceCase& c = GetParam();
    openSettings();
    press("SettingMenuManger", "ChangeController", std::to_string(c.index));
    EXPECT_EQ(looks(), c.looks);
    EXPECT_EQ(steering().useAccelerometerForSteering, c.accelerometer);
    EXPECT_EQ(steering().useSteeringWheelForSteering, c.wheel);
    EXPECT_EQ(saved().SelectedControl, c.index);
    EXPECT_EQ(events().back(), c.event);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SteeringChoice,
    testing::Values(
        ChoiceCase{
            0, {true, false, false}, false, false, "ChangeController ControllerType=Buttons"},
        ChoiceCase{1, {false, true, false}, true, false, "ChangeController ControllerType=Tilt"},
        ChoiceCase{
            2, {false, false, true}, false, true, "ChangeController ControllerType=Steering"}));

TEST_F(Settings, AnUnknownChoiceChangesNothingButStillSaves) {
    openSettings();
    const Looks before = looks();
    const std::size_t reported = events().size();
    record().PlayerGold = 999;
    h.component<SettingMenuManger>("PopUps/Settings")->ChangeController(5);
    EXPECT_EQ(looks(), before);
    EXPECT_FALSE(steering().useAccelerometerForSteering || steering().useSteeringWheelForSteering);
    EXPECT_EQ(record().SelectedControl, 0);
    EXPECT_EQ(events().size(), reported);
    EXPECT_EQ(saved().PlayerGold, 999);
}

TEST_F(Settings, SwitchingSoundOffSilencesAtOnceAndIsStored) {
    openSettings();
    ASSERT_EQ(audio::AudioListener::volume(h.engine()), 1.0f);
    EXPECT_TRUE(h.component<ui::Toggle>("Settings/Box/Rows/Sound/SoundToggle")->press());
    EXPECT_EQ(audio::AudioListener::volume(h.engine()), 0.0f);
    EXPECT_FALSE(saved().isSoundOn);
    EXPECT_FALSE(active("Settings/Box/Rows/Sound/SoundToggle/On"));
    EXPECT_TRUE(h.component<ui::Toggle>("Settings/Box/Rows/Sound/SoundToggle")->press());
    EXPECT_EQ(audio::AudioListener::volume(h.engine()), 1.0f);
    EXPECT_TRUE(saved().isSoundOn);
}

TEST_F(MenuScene, TheLevelUpShowsTheNextRankAndCollectingRaisesItOnce) {
    record().Rank = 1;
    record().PlayerGold = 200;
    MainMenuManager::isRankUp = true;
    open();
    EXPECT_EQ(text("LevelUp/Box/Rank/Value"), "2");
    EXPECT_EQ(text("LevelUp/Box/Reward/Value"), "50");
    press("LevelUpMenuManager", "giveReward");
    EXPECT_EQ(saved().Rank, 2);
    EXPECT_EQ(saved().PlayerGold, 250);
    EXPECT_EQ(text("TopBar/Gold/Value"), "250");
    EXPECT_EQ(text("TopBar/Rank/Value"), "2");
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MAIN_MENU"});
    EXPECT_FALSE(pressable("LevelUpMenuManager", "giveReward"));
}

TEST_F(MenuScene, EachCollectOfTheCongratulationsPays) {
    record().PlayerGold = 10;
    open();
    menu().showSubMenu(SubMenuNames::CONGRATS_POPUP);
    EXPECT_EQ(text("Congrats/Box/Reward/Value"), "50");
    auto& congrats = *h.component<CongratsPopup>("Congrats");
    congrats.giveReward();
    congrats.giveReward();
    EXPECT_EQ(saved().PlayerGold, 110);
}

// A save may hold any number: the pop-ups' pay and the rank stop at the end of the range.
TEST_F(MenuScene, RewardsAtTheEndOfTheRangeStayThere) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    record().PlayerGold = most;
    record().Rank = most;
    MainMenuManager::isRankUp = true;
    open();
    press("LevelUpMenuManager", "giveReward");
    menu().showSubMenu(SubMenuNames::CONGRATS_POPUP);
    h.component<CongratsPopup>("Congrats")->giveReward();
    EXPECT_EQ(saved().PlayerGold, most);
    EXPECT_EQ(saved().Rank, most);
}

TEST_F(MenuScene, TheFreeGoldOfferSaysWhenNoVideoIsThere) {
    open();
    press("MainMenuManager", "AdGold");
    press("FreeGoldOffer", "watchVideo");
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"MAIN_MENU", "NO_VIDEO_POPUP"}));
    back();
    h.step();
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MAIN_MENU"});
}

TEST_F(MenuScene, TheRatingPromptAsksTwiceAndNeverAgainOpensNoPage) {
    open();
    press("MainMenuManager", "RateUs");
    EXPECT_TRUE(active("StartMenu/RatePrompt/Box/Ask"));
    EXPECT_FALSE(active("StartMenu/RatePrompt/Box/Rate"));
    press("RateUIMenuManager", "enjoyingGame");
    EXPECT_FALSE(active("StartMenu/RatePrompt/Box/Ask"));
    EXPECT_TRUE(active("StartMenu/RatePrompt/Box/Rate"));
    press("RateUIMenuManager", "NeverShoRateUS");
    EXPECT_FALSE(active("StartMenu/RatePrompt"));
    EXPECT_TRUE(record().isRateUSDone);
    EXPECT_THAT(h->openedUrls(), IsEmpty());
    // Reaches the file with the next save.
    EXPECT_FALSE(saved().isRateUSDone);
}

TEST_F(MenuScene, RatingOpensTheStorePageAndClosingAsksAgainLater) {
    open();
    press("MainMenuManager", "RateUs");
    press("RateUIMenuManager", "closeRateUs");
    EXPECT_FALSE(record().isRateUSDone);
    press("MainMenuManager", "RateUs");
    EXPECT_TRUE(active("StartMenu/RatePrompt/Box/Ask"));
    press("RateUIMenuManager", "enjoyingGame");
    press("RateUIMenuManager", "RateUSURL");
    EXPECT_THAT(h->openedUrls(), ElementsAre(MConstants::RATE_US));
    EXPECT_TRUE(record().isRateUSDone);
}

} // namespace
} // namespace tw::test
