/*
 * Drives the menu scene from the mode choice through environments and levels to the load of a
 * level, and checks what is on screen, in the record, in the save and among the reported events.
 * The Choice fixture opens the menus the way a player reaches them, and the tests then press
 * buttons or call a menu directly. record() is the live data and saved() what was last written, so
 * comparing the two shows whether a step saved. Loads take frames, so the tests step the scene
 * before they look at its name.
 */
#include "MenuScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/ui/Button.h"
#include "menus/EnvironmentMenus.h"
#include "menus/LevelSelection.h"
#include "menus/LoadingBar.h"
#include "menus/MainMenuManager.h"
#include "services/AdsManager.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The menu scene opened on the mode choice, as the garage's play button leaves it.
class Choice : public MenuScene {
protected:
    // Tests that want the opened menus to show a certain record change record() before this call.
    void openModes() {
        open();
        menu().showMenu(MenuNames::VEHICLE_MENU);
        menu().showMenu(MenuNames::MODE_SELCT_MENU);
    }
    // Mode 2 leads to the environments and levels. The press reports an event, which is why the
    // event lists below begin with "SelectMode GameMode=2".
    void openLevels() {
        openModes();
        press("ModeSelectionMenu", "SelectMode", "2");
    }
    // For calls made straight on the menu, such as a repeated confirm or an environment number no
    // press offers in these tests.
    EnviornmentSelectionMenu& environments() {
        return *h.component<EnviornmentSelectionMenu>("EnvironmentMenu");
    }
};

// The pair holds the last unlocked level and whether the lock overlay shows.
class ModeLock : public Choice, public testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(ModeLock, CoversTheEndlessModeUntilLevelFourIsUnlocked) {
    record().LastUnlockedLevel = GetParam().first;
    openModes();
    EXPECT_EQ(active("ModeMenu/EndlessMode/LockOverlay"), GetParam().second);
}

// 3 and 4 are the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Menus, ModeLock,
                         testing::Values(std::pair{1, true}, std::pair{3, true},
                                         std::pair{4, false}, std::pair{15, false}));

// Closing the explanation has to leave the mode menu alone on the screen, with nothing opened on
// top.
TEST_F(Choice, TheLockExplainsItselfAndNoMenuAdvertisementCoversTheMenu) {
    openModes();
    press("ModeSelectionMenu", "showEndlessLockInfo");
    EXPECT_TRUE(active("ModeMenu/EndlessInfo"));
    press("ModeSelectionMenu", "hideEndlessLockInfo");
    EXPECT_FALSE(active("ModeMenu/EndlessInfo"));
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MODE_SELCT_MENU"});
}

TEST_F(Choice, FreeModeSavesEnvironmentThreeAndTheBarFollowsTheLoad) {
    openModes();
    press("ModeSelectionMenu", "SelectMode", "1");
    EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::FREE);
    EXPECT_EQ(saved().CurrentEnvironment, 3);
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"MODE_SELCT_MENU", "LOADING"}));
    EXPECT_THAT(events(), ElementsAre("SelectMode GameMode=1"));
    const LoadingBar* bar = h.component<LoadingBar>("Loading");
    ASSERT_NE(bar, nullptr);
    std::vector<float> shown;
    // Ends after six frames at the latest, so a load that never finishes fails the scene check
    // below and does not hang the test.
    for (int frame = 0; frame < 6 && h->scenes().activeName() == "UIScene"; ++frame) {
        h.step();
        // Asked again after the step, because that step may have changed the scene, and the bar
        // belongs to the menu scene.
        if (h->scenes().activeName() == "UIScene") {
            shown.push_back(bar->shown());
        }
    }
    EXPECT_EQ(h->scenes().activeName(), MConstants::Env_3);
    // Each frame draws the progress the load had reached by its start.
    EXPECT_THAT(shown, ElementsAre(0.0f, 0.5f, 0.9f));
}

TEST_F(Choice, ModeThreeOnlyStartsTheLoad) {
    openModes();
    // Set beforehand so that the check below can tell an untouched mode from one set to something
    // else.
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    press("ModeSelectionMenu", "SelectMode", "3");
    EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::LEVEL);
    // Unlike mode 1, no loading screen goes up, although the same scene is loading.
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MODE_SELCT_MENU"});
    EXPECT_THAT(events(), ElementsAre("SelectMode GameMode=3"));
    // Matches the free mode above: three frames still in the menu, and the scene changes on the
    // fourth.
    h.step(4);
    EXPECT_EQ(h->scenes().activeName(), MConstants::Env_3);
}

// An empty price or needed text means that its pop-up is not expected, and the test then skips
// that check.
struct EnvironmentCase {
    const char* name;
    int gold;
    std::vector<std::string> screen;
    std::string price;  // on the purchase pop-up
    std::string needed; // on the out-of-cash pop-up
};

class LockedEnvironment : public Choice, public testing::WithParamInterface<EnvironmentCase> {};

// Environment 2 costs 500 gold.
TEST_P(LockedEnvironment, RoutesByItsPrice) {
    const EnvironmentCase& c = GetParam();
    record().PlayerGold = c.gold;
    openLevels();
    EXPECT_TRUE(active("EnvironmentMenu/Environment2/Lock"));
    EXPECT_EQ(text("EnvironmentMenu/Environment2/Lock/Price"), "500");
    press("EnviornmentSelectionMenu", "SelectEnviornMent", "2");
    EXPECT_EQ(onScreen(), c.screen);
    // The choice is recorded even though the environment is still locked; the purchase that may
    // follow works on it.
    EXPECT_EQ(record().CurrentEnvironment, 2);
    // No SelectEnviroment event yet: choosing a locked environment is not reported as entering it.
    EXPECT_THAT(events(), ElementsAre("SelectMode GameMode=2"));
    if (!c.price.empty()) {
        EXPECT_EQ(text("EnvironmentUnlock/Box/Price/Value"), c.price);
    }
    if (!c.needed.empty()) {
        EXPECT_EQ(text("OutOfCash/Box/Needed/Value"), c.needed);
        EXPECT_EQ(text("OutOfCash/Box/Held/Value"), std::to_string(c.gold));
    }
}

// The two sides of the price: 500 gold opens the purchase, and 499 opens the out-of-cash pop-up
// with 500 - 499 = 1 needed.
INSTANTIATE_TEST_SUITE_P(
    Menus, LockedEnvironment,
    testing::Values(
        EnvironmentCase{"ExactGold", 500, {"ENVIORNMENT_SELECTION", "ENV_UNLOCK_POPUP"}, "500", ""},
        EnvironmentCase{"OneShort", 499, {"ENVIORNMENT_SELECTION", "OUT_OF_CASH"}, "", "1"}),
    [](const testing::TestParamInfo<EnvironmentCase>& p) { return std::string(p.param.name); });

TEST_F(Choice, BuyingAnEnvironmentSpendsOnceSavesAndEntersIt) {
    record().PlayerGold = 600;
    openLevels();
    press("EnviornmentSelectionMenu", "SelectEnviornMent", "2");
    press("EnviornmentSelectionMenu", "UnlockEnviornment");
    // A second confirm (a double tap) finds it bought and spends nothing more.
    environments().UnlockEnviornment();
    EXPECT_EQ(record().PlayerGold, 100);
    // Checked in the save as well as in the record, since a purchase must survive leaving the
    // game. 600 - 500 leaves 100.
    EXPECT_EQ(saved().PlayerGold, 100);
    EXPECT_FALSE(saved().environment(2)->isLocked);
    EXPECT_EQ(text("TopBar/Gold/Value"), "100");
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"ENVIORNMENT_SELECTION", "LOADING"}));
    // Two confirms, but a single UnlockEnviroment: the second goes on to enter the environment
    // without buying it again.
    EXPECT_THAT(events(),
                ElementsAre("SelectMode GameMode=2", "SelectEnviroment Enviroment=2",
                            "UnlockEnviroment Enviroment=2", "SelectEnviroment Enviroment=2"));
    h.step();
    EXPECT_EQ(h->scenes().activeName(), MConstants::Env_2);
}

TEST_F(Choice, GoldSpentSinceThePurchasePopUpOpenedIsNeverOverdrawn) {
    record().PlayerGold = 600;
    openLevels();
    press("EnviornmentSelectionMenu", "SelectEnviornMent", "2");
    // Takes the gold away while the purchase pop-up is open. The confirm therefore has to look at
    // the balance again and not trust the check made when the pop-up opened; 500 - 100 leaves 400
    // needed.
    record().PlayerGold = 100;
    press("EnviornmentSelectionMenu", "UnlockEnviornment");
    EXPECT_EQ(record().PlayerGold, 100);
    EXPECT_TRUE(record().environment(2)->isLocked);
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"ENVIORNMENT_SELECTION", "OUT_OF_CASH"}));
    EXPECT_EQ(text("OutOfCash/Box/Needed/Value"), "400");
}

// A file's price below zero pays the player: the balance stops at the end of the range.
TEST_F(Choice, ANegativePriceFromTheFileCannotWrapTheGold) {
    // 1 - (-2147483648) is 2147483649, two above the largest 32-bit value, so the balance has to
    // stop at 2147483647.
    record().PlayerGold = 1;
    record().environment(2)->UnlockPrice = std::numeric_limits<std::int32_t>::min();
    openLevels();
    press("EnviornmentSelectionMenu", "SelectEnviornMent", "2");
    press("EnviornmentSelectionMenu", "UnlockEnviornment");
    EXPECT_EQ(saved().PlayerGold, std::numeric_limits<std::int32_t>::max());
}

// The unlocked level and the selection move separately: the first goes from 3 to 4 while the
// second has no room left and stays.
TEST_F(Choice, AVideoUnlockWithTheSelectionAtTheEndOfTheRangeKeepsIt) {
    record().LastUnlockedLevel = 3;
    record().currentSelectLevel = std::numeric_limits<std::int32_t>::max();
    openLevels();
    LevelSelectionMenuManager::Instance->UnlockLevel();
    EXPECT_EQ(record().LastUnlockedLevel, 4);
    EXPECT_EQ(record().currentSelectLevel, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Choice, AnUnknownEnvironmentSaysSoInsteadOfLoadingForever) {
    openLevels();
    // Called directly, as the unknown number is to reach the menu's own check.
    environments().SelectEnviornMent(4);
    EXPECT_EQ(h.logged("there is no environment 4"), 1);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"ENVIORNMENT_SELECTION"});
    auto& levels = *LevelSelectionMenuManager::Instance;
    record().CurrentEnvironment = 0;
    // Puts the loading screen up first, because LoadLevel has to take it down again when the
    // environment does not exist.
    menu().showSubMenu(SubMenuNames::LOADING);
    levels.LoadLevel();
    EXPECT_EQ(h.logged("there is no environment 0"), 1);
    EXPECT_EQ(onScreen(), std::vector<std::string>{"ENVIORNMENT_SELECTION"});
    // A few more frames show that no load was left waiting in the background.
    h.step(3);
    EXPECT_EQ(h->scenes().activeName(), "UIScene");
}

TEST_F(Choice, AnUnlockedEnvironmentLoadsTheSelectedLevel) {
    record().currentSelectLevel = 1;
    openLevels();
    EXPECT_FALSE(active("EnvironmentMenu/Environment1/Lock"));
    // Opening the levels already copies the selected level to CurrentLevelNumber, before anything
    // is pressed.
    EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
    press("EnviornmentSelectionMenu", "SelectEnviornMent", "1");
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"ENVIORNMENT_SELECTION", "LOADING"}));
    h.step();
    EXPECT_EQ(h->scenes().activeName(), MConstants::Env_1);
}

// What a level button is expected to show: its marks for current, video and lock, and whether it
// can be pressed.
struct LevelLook {
    int level;
    bool current;
    bool video;
    bool locked;
    bool enabled;
};

// Levels 1 to 5 unlocked, level 3 selected, no rewarded video ready.
TEST_F(Choice, LevelButtonsFollowTheLastUnlockedLevel) {
    record().LastUnlockedLevel = 5;
    record().currentSelectLevel = 3;
    openLevels();
    EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
    // 5 and 6 are the two sides of the unlocked range, and 3 is the selected level. Without a
    // video ready, level 6 looks like any later locked one.
    for (const LevelLook& look :
         {LevelLook{1, false, false, false, true}, LevelLook{3, true, false, false, true},
          LevelLook{5, false, false, false, true}, LevelLook{6, false, false, true, false},
          LevelLook{7, false, false, true, false}, LevelLook{15, false, false, true, false}}) {
        const std::string button = "EnvironmentMenu/Level" + std::to_string(look.level);
        SCOPED_TRACE(button);
        EXPECT_EQ(text(button + "/Number"), std::to_string(look.level));
        EXPECT_EQ(active(button + "/Current"), look.current);
        EXPECT_EQ(active(button + "/Video"), look.video);
        EXPECT_EQ(active(button + "/Lock"), look.locked);
        EXPECT_EQ(h.component<ui::Button>(button)->isInteractable(), look.enabled);
    }
    // The press lookup has to agree with the button's own state, so a locked level cannot be
    // started.
    EXPECT_FALSE(pressable("LevelSelectionMenuManager", "onLevelClick", "Level6"));
}

TEST_F(Choice, ALevelPressStartsItInEnvironmentOneWithoutSaving) {
    record().LastUnlockedLevel = 3;
    record().CurrentEnvironment = 2;
    // Writes environment 2 to the save first. The press then sets the live value to 1, and a save
    // that still says 2 proves that nothing was written.
    PlayerDataController::Instance->Save();
    openLevels();
    press("LevelSelectionMenuManager", "onLevelClick", "Level2");
    EXPECT_EQ(record().currentSelectLevel, 2);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
    EXPECT_EQ(record().CurrentEnvironment, 1);
    EXPECT_EQ(saved().CurrentEnvironment, 2);
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"ENVIORNMENT_SELECTION", "LOADING"}));
    EXPECT_THAT(events(), ElementsAre("SelectMode GameMode=2", "level_start level_index=2"));
    EXPECT_THAT(hostCalls(), ElementsAre("ADShowNative"));
    // The load starts on the next frame and takes three more.
    h.step(5);
    EXPECT_EQ(h->scenes().activeName(), MConstants::Env_1);
}

// The answer has three states: completed, failed, and none at all, in which case the callback is
// not called.
struct VideoCase {
    const char* name;
    std::optional<bool> answer; // none: the video never reports
    int lastUnlocked;
    int selected;
};

class UnlockByVideo : public Choice, public testing::WithParamInterface<VideoCase> {};

TEST_P(UnlockByVideo, OnlyACompletedVideoUnlocksTheNextLevel) {
    const VideoCase& c = GetParam();
    // Changed in the live record but not saved, so the save still holds level 1 unless the unlock
    // writes it.
    record().LastUnlockedLevel = 5;
    record().currentSelectLevel = 3;
    openLevels();
    menu().showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
    press("LevelSelectionMenuManager", "UnlockLevelButtonClik");
    // The button raises this flag, which tells the reward callback that the video was for a level
    // and not for gold.
    EXPECT_TRUE(AdsManager::isUnLockLevel);
    if (c.answer) {
        AdsManager::instance->admobRewardedAdCallBack(*c.answer);
    }
    h.step();
    EXPECT_EQ(record().LastUnlockedLevel, c.lastUnlocked);
    // A completed video moves the selection on by one, from 3 to 4, and not to the level just
    // unlocked.
    EXPECT_EQ(record().currentSelectLevel, c.selected);
    // 6 if the unlock saved, otherwise the untouched 1; a missing answer counts as a failure.
    EXPECT_EQ(saved().LastUnlockedLevel, c.answer.value_or(false) ? 6 : 1);
    EXPECT_EQ(h.component<ui::Button>("EnvironmentMenu/Level6")->isInteractable(),
              c.lastUnlocked == 6);
    EXPECT_FALSE(showing(SubMenuNames::CONGRATS_POPUP));
}

INSTANTIATE_TEST_SUITE_P(Menus, UnlockByVideo,
                         testing::Values(VideoCase{"Completed", true, 6, 4},
                                         VideoCase{"Failed", false, 5, 3},
                                         VideoCase{"NoAnswer", std::nullopt, 5, 3}),
                         [](const testing::TestParamInfo<VideoCase>& p) {
                             return std::string(p.param.name);
                         });

// With the last level already open, neither number may go past kLevelCount.
TEST_F(Choice, AnUnlockWithEveryLevelOpenUnlocksNothing) {
    record().LastUnlockedLevel = kLevelCount;
    record().currentSelectLevel = kLevelCount;
    openLevels();
    LevelSelectionMenuManager::Instance->UnlockLevel();
    EXPECT_EQ(record().LastUnlockedLevel, kLevelCount);
    EXPECT_EQ(record().currentSelectLevel, kLevelCount);
}

TEST_F(Choice, AFreeGoldVideoOpensTheCongratulationsAndUnlocksNothing) {
    openLevels();
    // With the flag down, the same callback treats a completed video as one for free gold, so the
    // level stays at 1 and the congratulations open. The flag is static and not tied to this
    // scene, so the test sets it itself.
    AdsManager::isUnLockLevel = false;
    AdsManager::instance->admobRewardedAdCallBack(true);
    EXPECT_TRUE(showing(SubMenuNames::CONGRATS_POPUP));
    EXPECT_EQ(record().LastUnlockedLevel, 1);
}

} // namespace
} // namespace tw::test
