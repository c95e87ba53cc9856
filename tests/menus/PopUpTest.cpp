/*
 * Tests the pop-ups over the menus: settings, level-up, congratulations, free gold and the rating
 * prompt. Most checks compare three places that must agree or differ in a known way: what is
 * shown, what the engine's live settings hold and what the save file contains. Graphics choices
 * are the exception, as they live in a settings file of their own, and one table checks what is
 * made of that file at the start. Rewards are followed from the pop-up's label through to the
 * stored record.
 */
#include "MenuScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "kits/vehicle/DrivingSettings.h"
#include "menus/GraphicsSettingsFile.h"
#include "menus/MainMenuManager.h"
#include "menus/RewardPopups.h"
#include "menus/SettingMenuManger.h"

#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace tw::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The looks of the three steering buttons: which of them shows its chosen picture.
struct Looks {
    // The three fields stand in the order of the choice numbers 0, 1 and 2.
    bool buttons;
    bool tilt;
    bool wheel;
    // Lets EXPECT_EQ compare all three at once, so a second button left looking chosen also fails.
    bool operator==(const Looks&) const = default;
};

// Used by GoogleTest in failure messages; it has to stay in the same namespace as Looks to be
// found.
void PrintTo(const Looks& l, std::ostream* os) {
    *os << "buttons " << l.buttons << ", tilt " << l.tilt << ", wheel " << l.wheel;
}

class Settings : public MenuScene {
protected:
    // A test that needs to change something between loading the scene and opening the pop-up makes
    // these two calls itself.
    void openSettings() {
        open();
        press("MainMenuManager", "openSettings");
    }
    // Judges by the picture's name, as a player would by its look. An option without an image
    // counts as not chosen.
    bool chosen(const std::string& option) const {
        const auto* image = h.component<ui::Image>("Settings/Box/Rows/Steering/" + option);
        return image != nullptr && image->sprite().name == "ui/option_on.png";
    }
    Looks looks() const { return {chosen("Buttons"), chosen("Tilt"), chosen("Wheel")}; }
    kits::DrivingSettings& steering() { return h->part<kits::DrivingSettings>(); }
};

// Loading the menu applies the choice but reports nothing, so the single event must come from
// opening the pop-up.
TEST_F(Settings, OpeningReappliesTheStoredChoiceReportsItOnceAndSaves) {
    record().SelectedControl = 1;
    record().isSoundOn = false;
    open();
    // Undoes what loading has just applied. Without this the switch would already be on, and the
    // check below could not show that opening the pop-up sets it again.
    steering().useAccelerometerForSteering = false;
    record().PlayerGold = 4321; // not yet saved
    press("MainMenuManager", "openSettings");
    EXPECT_EQ(looks(), (Looks{false, true, false}));
    EXPECT_TRUE(steering().useAccelerometerForSteering);
    EXPECT_FALSE(h.component<ui::Toggle>("Settings/Box/Rows/Sound/SoundToggle")->isOn());
    EXPECT_THAT(events(), ElementsAre("ChangeController ControllerType=Tilt"));
    // The gold has nothing to do with settings; finding it in the file shows that the whole record
    // was saved.
    EXPECT_EQ(saved().PlayerGold, 4321);
}

// One row links a choice number to its looks, its two steering switches and its event, so the four
// cannot drift apart unnoticed.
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
    // The number is passed as text, because it has to match the argument the button is bound with.
    press("SettingMenuManger", "ChangeController", std::to_string(c.index));
    EXPECT_EQ(looks(), c.looks);
    EXPECT_EQ(steering().useAccelerometerForSteering, c.accelerometer);
    EXPECT_EQ(steering().useSteeringWheelForSteering, c.wheel);
    EXPECT_EQ(saved().SelectedControl, c.index);
    // Opening the pop-up has already reported the stored choice, so just the last event belongs to
    // this press.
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

// 5 is not a steering choice: looks, switches, stored number and events must all stay as they
// were, while the save still takes place.
TEST_F(Settings, AnUnknownChoiceChangesNothingButStillSaves) {
    openSettings();
    const Looks before = looks();
    const std::size_t reported = events().size();
    // Changed in memory alone, so that its arrival in the file proves the save.
    record().PlayerGold = 999;
    // Calls the component itself, since press() can pass no argument other than one a button on
    // screen is bound with.
    h.component<SettingMenuManger>("PopUps/Settings")->ChangeController(5);
    EXPECT_EQ(looks(), before);
    EXPECT_FALSE(steering().useAccelerometerForSteering || steering().useSteeringWheelForSteering);
    EXPECT_EQ(record().SelectedControl, 0);
    EXPECT_EQ(events().size(), reported);
    EXPECT_EQ(saved().PlayerGold, 999);
}

// The graphics rows: which option of a row shows its chosen picture.
std::vector<bool> shownChosen(const Harness& h, const std::string& row,
                              const std::vector<std::string>& options) {
    // Answers in the order of the options passed in. An option whose image is missing counts as
    // not chosen.
    std::vector<bool> chosen;
    for (const std::string& option : options) {
        const auto* image = h.component<ui::Image>("Settings/Box/Rows/" + row + "/" + option);
        chosen.push_back(image != nullptr && image->sprite().name == "ui/option_on.png");
    }
    return chosen;
}

// The order matters: picking a quality also sets the render scale that goes with it, here medium
// with 0.75, while picking a scale leaves the quality alone. That is why the scale is changed
// second, and the preset is then checked again.
TEST_F(Settings, GraphicsChoicesApplyAtOnceAndAreKeptInTheSettingsFileNotTheSave) {
    openSettings();
    auto& quality = h->part<render::QualitySettings>();
    const auto qualityLooks = [&] { return shownChosen(h, "Quality", {"Low", "Medium", "High"}); };
    const auto scaleLooks = [&] {
        return shownChosen(h, "RenderScale", {"Scale50", "Scale75", "Scale100"});
    };
    EXPECT_THAT(qualityLooks(), ElementsAre(false, false, true)) << "high until chosen";
    EXPECT_THAT(scaleLooks(), ElementsAre(false, false, true));
    // Reads the file anew on each call instead of keeping its text, as the buttons rewrite it.
    const auto fileText = [&] {
        std::ifstream in(h.dataFolder() / menus::kSettingsFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    press("SettingMenuManger", "ChangeQuality", "1");
    EXPECT_EQ(quality.preset(), render::QualityPreset::Medium);
    EXPECT_EQ(quality.renderScale(), 0.75f);
    EXPECT_THAT(qualityLooks(), ElementsAre(false, true, false));
    EXPECT_THAT(scaleLooks(), ElementsAre(false, true, false));
    // Both sides are parsed, so spacing and the order of the keys do not matter.
    EXPECT_EQ(nlohmann::json::parse(fileText()),
              nlohmann::json::parse(R"({"quality":"medium","renderScale":0.75})"));

    // The button's argument is a percentage: "50" becomes a scale of 0.5.
    press("SettingMenuManger", "ChangeRenderScale", "50");
    EXPECT_EQ(quality.renderScale(), 0.5f);
    EXPECT_EQ(quality.preset(), render::QualityPreset::Medium);
    EXPECT_THAT(scaleLooks(), ElementsAre(true, false, false));
    EXPECT_EQ(menus::readGraphicsSettings(h.engine()).renderScale, 0.5f);

    // 7 is no preset, so both the live quality and the one in the file must remain medium.
    h.component<SettingMenuManger>("PopUps/Settings")->ChangeQuality(7);
    EXPECT_EQ(quality.preset(), render::QualityPreset::Medium) << "no such preset";
    EXPECT_EQ(menus::readGraphicsSettings(h.engine()).quality, render::QualityPreset::Medium);
}

struct StoredGraphics {
    const char* file; // null: no settings file
    // The command line's choice; empty when none was given.
    std::optional<render::QualityPreset> chosen;
    render::QualityPreset preset;
    float scale;
};

// Uses the fixture for its engine and fresh data folder; no scene is loaded, because the settings
// are applied to the engine directly.
class GraphicsAtStart : public MenuScene, public testing::WithParamInterface<StoredGraphics> {};

// What the game starts with: the command line's choice, else the file's, else the renderer's
// default; the file's scale goes only with its own quality, and what it cannot mean is ignored.
TEST_P(GraphicsAtStart, ComeFromTheChoiceTheFileOrTheDefault) {
    const StoredGraphics& c = GetParam();
    if (c.file != nullptr) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the settings are read.
        std::ofstream(h.dataFolder() / menus::kSettingsFileName) << c.file;
    }
    // The last argument is the renderer's default, medium in all the cases.
    menus::applyGraphicsSettings(h.engine(), c.chosen, render::QualityPreset::Medium);
    const auto& quality = h->part<render::QualitySettings>();
    EXPECT_EQ(quality.preset(), c.preset);
    EXPECT_EQ(quality.renderScale(), c.scale);
}

// Medium brings a scale of 0.75 and high one of 1. When medium is chosen over a file that says low
// with scale 1, the result is 0.75, so the file's scale went with its quality. An unknown quality
// drops its scale too, but a scale that is not a number costs only itself: high is kept, with its
// own 1. Text that is not JSON counts like no file.
INSTANTIATE_TEST_SUITE_P(
    Menus, GraphicsAtStart,
    testing::Values(
        StoredGraphics{nullptr, std::nullopt, render::QualityPreset::Medium, 0.75f},
        StoredGraphics{R"({"quality":"low","renderScale":1})", std::nullopt,
                       render::QualityPreset::Low, 1.0f},
        StoredGraphics{R"({"quality":"low","renderScale":1})", render::QualityPreset::High,
                       render::QualityPreset::High, 1.0f},
        StoredGraphics{R"({"quality":"low","renderScale":1})", render::QualityPreset::Medium,
                       render::QualityPreset::Medium, 0.75f},
        StoredGraphics{R"({"quality":"ultra","renderScale":0.1})", std::nullopt,
                       render::QualityPreset::Medium, 0.75f},
        StoredGraphics{R"({"quality":"high","renderScale":"half"})", std::nullopt,
                       render::QualityPreset::High, 1.0f},
        StoredGraphics{"{not json", std::nullopt, render::QualityPreset::Medium, 0.75f}));

// The toggle is pressed twice, so both directions are checked for the volume and the file; each
// press stores at once, without closing the pop-up.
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

// The label shows the rank to come, 2 for a record at rank 1, while the record is raised on
// collecting: gold goes from 200 to 200 + 50 = 250. Collecting also closes the pop-up, which takes
// its button off the screen and so keeps the reward from being taken twice.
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

// Calling the component twice pays twice, 10 + 50 + 50 = 110: this reward does not remember having
// been given.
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
    // Adding 50 to this value would overflow a signed 32-bit number, which is undefined in C++.
    // The pay has to stop at the limit, and so does the step to the next rank.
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

// The notice takes the offer's place instead of lying over it, so a single back returns to the
// start menu.
TEST_F(MenuScene, TheFreeGoldOfferSaysWhenNoVideoIsThere) {
    open();
    press("MainMenuManager", "AdGold");
    press("FreeGoldOffer", "watchVideo");
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"MAIN_MENU", "NO_VIDEO_POPUP"}));
    back();
    h.step();
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MAIN_MENU"});
}

// The prompt has two stages, and just one of them is visible at a time: answering the first
// question swaps Ask for Rate.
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
    // Refusing for good sets the same flag as rating does; what differs is that no page is opened.
    EXPECT_TRUE(record().isRateUSDone);
    EXPECT_THAT(h->openedUrls(), IsEmpty());
    // Reaches the file with the next save.
    EXPECT_FALSE(saved().isRateUSDone);
}

// Closing leaves the flag unset, and the prompt comes back at its first question. Following the
// link sets the flag and opens the store page exactly once.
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
