/*
 * Plays the menu scene from outside: buttons are pressed by the method they are bound to, back is
 * the escape key, and the results are read from the panels on screen, the menu stack, the
 * analytics events and the calls that reached the host. Parameterised tables cover the back key,
 * the return from a level and the garage's purchase routes; single tests cover the read-out, the
 * stored settings, the start menu's buttons and the promotions. Process-wide flags and the
 * player's record outlive a scene load, so a test sets them before open() and the menu picks them
 * up while loading. Code that goes through menu() needs open() to have run, since that call
 * dereferences the manager's instance.
 */
#include "MenuScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Image.h"
#include "kits/vehicle/DrivingSettings.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "services/PromoDataController.h"
#include "services/PromoDraw.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// One step a player takes, and what is on screen afterwards.
enum class Step { Start, Home, Back, Settings, FreeGold, Play, LevelMode };

// The screen is compared after every step and not just at the end, so a wrong turn in the middle
// of a path is reported where it happens.
struct Visit {
    Step step;
    // Has to match onScreen() exactly: menus come first, then pop-ups, whatever order they were
    // opened in.
    std::vector<std::string> screen;
};

struct BackCase {
    const char* name;
    std::vector<Visit> visits;
    // Bottom of the stack first, as it stands after the last visit; a menu may appear in it more
    // than once.
    std::vector<MenuNames> stack;
    // Checked twice, against the "ADShowQuit" calls to the host and against the log line written
    // for a request.
    int quitRequests;
};

// Pop-ups are not part of the expected stack: a case that opens one and closes it again ends with
// the same stack as if it had never been opened.
class BackStack : public MenuScene, public testing::WithParamInterface<BackCase> {
protected:
    // Settings and FreeGold call the manager directly instead of pressing a button, so they work
    // whichever menu or pop-up is in front. The other menu steps go through press() and fail the
    // test when no such button is on screen.
    void take(Step step) {
        switch (step) {
        case Step::Start:
            return press("MainMenuManager", "StartMenuDrive");
        case Step::Home:
            return press("MainMenuManager", "BackToStartMenu");
        case Step::Back:
            return back();
        case Step::Settings:
            return menu().openSettings();
        case Step::FreeGold:
            return menu().AdGold();
        case Step::Play:
            return press("MainMenuManager", "openGameModesMenu");
        case Step::LevelMode:
            // The argument is part of the lookup: it picks out the SelectMode button bound with
            // "2" from others bound to the same method.
            return press("ModeSelectionMenu", "SelectMode", "2");
        }
    }
};

// A step of the engine follows the load and each action, so that the key press and the panel
// changes are processed before the screen is read.
TEST_P(BackStack, BackUnwindsPopUpsThenMenusThenAsksTheHostToQuit) {
    open();
    h.step();
    for (const Visit& visit : GetParam().visits) {
        take(visit.step);
        h.step();
        // The step is printed as its number in the enum, so 2 in a failure message means Back.
        EXPECT_EQ(onScreen(), visit.screen) << "after step " << static_cast<int>(visit.step);
    }
    // Read after the visits because quit requests must leave the stack alone: with the start menu
    // as the last entry, a further back asks the host and removes nothing.
    EXPECT_EQ(menu().menusStack, GetParam().stack);
    const auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ADShowQuit"), GetParam().quitRequests);
    EXPECT_EQ(h.logged("退出"), GetParam().quitRequests);
}

using M = MenuNames;
// In the first case, Start and Home build the stack MAIN, VEHICLE, MAIN, because going home pushes
// the start menu again instead of unwinding. Two backs remove the top two entries, and the third
// finds one entry left and asks to quit, which gives one request. The longest case stacks four
// menus, needs three backs to return to the start menu, and its two further backs make two
// requests.
INSTANTIATE_TEST_SUITE_P(
    Menus, BackStack,
    testing::Values(BackCase{"GarageThenHomeStacksTheStartMenuTwice",
                             {{Step::Start, {"VEHICLE_MENU"}},
                              {Step::Home, {"MAIN_MENU"}},
                              {Step::Back, {"VEHICLE_MENU"}},
                              {Step::Back, {"MAIN_MENU"}},
                              {Step::Back, {"MAIN_MENU"}}},
                             {M::MAIN_MENU},
                             1},
                    BackCase{"HomeLeavesTheStackAsItIs",
                             {{Step::Start, {"VEHICLE_MENU"}}, {Step::Home, {"MAIN_MENU"}}},
                             {M::MAIN_MENU, M::VEHICLE_MENU, M::MAIN_MENU},
                             0},
                    BackCase{"APopUpClosesAloneAndTheMenuStays",
                             {{Step::Start, {"VEHICLE_MENU"}},
                              {Step::Settings, {"VEHICLE_MENU", "SETTING_MENU"}},
                              {Step::Back, {"VEHICLE_MENU"}}},
                             {M::MAIN_MENU, M::VEHICLE_MENU},
                             0},
                    BackCase{"ASecondPopUpReplacesTheFirstAndOneBackClosesIt",
                             {{Step::Settings, {"MAIN_MENU", "SETTING_MENU"}},
                              {Step::FreeGold, {"MAIN_MENU", "FREE_GOLD_POPUP"}},
                              {Step::Back, {"MAIN_MENU"}}},
                             {M::MAIN_MENU},
                             0},
                    BackCase{"TheWholeChoiceUnwindsToTheStartMenu",
                             {{Step::Start, {"VEHICLE_MENU"}},
                              {Step::Play, {"MODE_SELCT_MENU"}},
                              {Step::LevelMode, {"ENVIORNMENT_SELECTION"}},
                              {Step::Back, {"MODE_SELCT_MENU"}},
                              {Step::Back, {"VEHICLE_MENU"}},
                              {Step::Back, {"MAIN_MENU"}},
                              {Step::Back, {"MAIN_MENU"}},
                              {Step::Back, {"MAIN_MENU"}}},
                             {M::MAIN_MENU},
                             2},
                    BackCase{"BackOnTheStartMenuOnlyAsksToQuit",
                             {{Step::Back, {"MAIN_MENU"}}},
                             {M::MAIN_MENU},
                             1}),
    [](const testing::TestParamInfo<BackCase>& p) { return std::string(p.param.name); });

// Holds the two flags a level can leave behind, what the menu shows on loading, and what is left
// after a single back.
struct ReturnCase {
    const char* name;
    bool goToGarage;
    bool rankUp;
    std::vector<std::string> screen;
    std::vector<std::string> afterOneBack;
};

class ReturnFromALevel : public MenuScene, public testing::WithParamInterface<ReturnCase> {};

// The flags are static, so they survive the scene change; loading the menu has to clear them, or
// the next visit would open on the garage or the rank-up pop-up again.
TEST_P(ReturnFromALevel, OpensWhatTheLevelAskedForOnce) {
    const ReturnCase& c = GetParam();
    MainMenuManager::isGoToGrage = c.goToGarage;
    MainMenuManager::isRankUp = c.rankUp;
    open();
    // Read straight after the load, without a step: the right panels must already be up when the
    // scene has loaded.
    EXPECT_EQ(onScreen(), c.screen);
    EXPECT_FALSE(MainMenuManager::isGoToGrage);
    EXPECT_FALSE(MainMenuManager::isRankUp);
    // Lets the engine run once before the key is tapped; the step after the tap lets the menu act
    // on it.
    h.step();
    back();
    h.step();
    EXPECT_EQ(onScreen(), c.afterOneBack);
    // The flags were used up: the next visit opens on the start menu.
    open();
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MAIN_MENU"});
}

// With both flags set, the garage opens with the rank-up pop-up over it, and one back closes just
// the pop-up. With the garage alone, one back reaches the start menu, so the start menu must lie
// below the garage on the stack even though it was never shown.
INSTANTIATE_TEST_SUITE_P(
    Menus, ReturnFromALevel,
    testing::Values(
        ReturnCase{"Plain", false, false, {"MAIN_MENU"}, {"MAIN_MENU"}},
        ReturnCase{"ToTheGarage", true, false, {"VEHICLE_MENU"}, {"MAIN_MENU"}},
        ReturnCase{
            "ToTheGarageWithARankUp", true, true, {"VEHICLE_MENU", "LEVEL_UP"}, {"VEHICLE_MENU"}},
        ReturnCase{"RankUpOnly", false, true, {"MAIN_MENU", "LEVEL_UP"}, {"MAIN_MENU"}}),
    [](const testing::TestParamInfo<ReturnCase>& p) { return std::string(p.param.name); });

// Zero must appear as "0" and not as an empty label, and 12345 carries no grouping mark.
TEST_F(MenuScene, TheReadOutShowsTheRecordAsPlainNumbers) {
    record().PlayerGold = 12345;
    record().PlayerCash = 0;
    record().Rank = 7;
    open();
    EXPECT_EQ(text("TopBar/Gold/Value"), "12345");
    EXPECT_EQ(text("TopBar/Cash/Value"), "0");
    EXPECT_EQ(text("TopBar/Rank/Value"), "7");
    EXPECT_TRUE(active("StartMenu/PromoIcon"));
}

// Uses the flag on the player's own record, which hides the whole icon. The flags on the single
// promotions are separate and are covered further down.
TEST_F(MenuScene, AClickedPromotionRecordHidesTheIcon) {
    record().isPromoClicked = true;
    open();
    EXPECT_FALSE(active("StartMenu/PromoIcon"));
}

// Gold pays for a purchase and cash for an upgrade, so a case sets the balance that matters and
// leaves the other at zero.
struct RouteCase {
    const char* name;
    int gold;
    int cash;
    bool upgrade;
    std::vector<std::string> screen;
    std::string needed; // the out-of-cash pop-up's shortfall, when it opens
};

// Follows the same rule as the price tests on plain numbers, but through the real buttons, record
// and pop-up texts.
class GarageRouting : public MenuScene, public testing::WithParamInterface<RouteCase> {};

// Vehicle 2 costs 400 gold and 500 cash an upgrade.
TEST_P(GarageRouting, AnExactBalanceConfirmsAndOneLessIsOutOfCash) {
    // The record is filled in before open(), so the selected vehicle and both balances are in
    // place when the menu loads.
    const RouteCase& c = GetParam();
    record().PlayerGold = c.gold;
    record().PlayerCash = c.cash;
    record().CurrentSelectedVehicle = 2;
    if (c.upgrade) {
        // A new record has just vehicle 1 unlocked; vehicle 2 must be unlocked by hand before the
        // upgrade case asks for its pop-up.
        record().vehicle(2)->isLocked = false;
    }
    // Starts from false, so the true expected for a purchase has to come from the route itself.
    OutOfCashMenu::isCarBuy = false;
    open();
    menu().showMenu(MenuNames::VEHICLE_MENU);
    if (c.upgrade) {
        menu().openCarUpGradePopup();
    } else {
        // The same play button that leads on with an unlocked vehicle turns into a purchase offer
        // when the selected vehicle is locked.
        press("MainMenuManager", "openGameModesMenu");
    }
    EXPECT_EQ(onScreen(), c.screen);
    // This event marks going on to the game modes, so neither an offer nor a shortage may report
    // it.
    EXPECT_THAT(events(), Not(Contains("VehicleMenuPlay")));
    // An empty text means the case expects a confirmation, and the out-of-cash pop-up's labels are
    // then not read.
    if (!c.needed.empty()) {
        EXPECT_EQ(OutOfCashMenu::isCarBuy, !c.upgrade);
        EXPECT_EQ(text("OutOfCash/Box/Needed/Value"), c.needed);
        // The held amount is in the currency of the price: cash for an upgrade, gold for a
        // purchase.
        EXPECT_EQ(text("OutOfCash/Box/Held/Value"), std::to_string(c.upgrade ? c.cash : c.gold));
    }
}

// With 400 gold for a price of 400 the purchase is offered; with 399 the shortfall is 400 - 399 =
// 1. Upgrades behave alike around 500 cash.
INSTANTIATE_TEST_SUITE_P(
    Menus, GarageRouting,
    testing::Values(
        RouteCase{"ExactGoldBuys", 400, 0, false, {"VEHICLE_MENU", "CAR_UNLOCK_POPUP"}, ""},
        RouteCase{"OneGoldShort", 399, 0, false, {"VEHICLE_MENU", "OUT_OF_CASH"}, "1"},
        RouteCase{"ExactCashUpgrades", 0, 500, true, {"VEHICLE_MENU", "CAR_UPGRADE_POPUP"}, ""},
        // An upgrade's shortfall is in cash, whatever the gold.
        RouteCase{"OneCashShort", 0, 499, true, {"VEHICLE_MENU", "OUT_OF_CASH"}, "1"}),
    [](const testing::TestParamInfo<RouteCase>& p) { return std::string(p.param.name); });

// Vehicle 1 is unlocked in a new record, so play moves on at once. The exact event list also shows
// that both presses report once and in order.
TEST_F(MenuScene, TheGaragePlayButtonGoesOnWithAnUnlockedVehicle) {
    open();
    press("MainMenuManager", "StartMenuDrive");
    EXPECT_EQ(text("VehicleMenu/VehicleName"), "普通卡车");
    press("MainMenuManager", "openGameModesMenu");
    EXPECT_EQ(onScreen(), std::vector<std::string>{"MODE_SELCT_MENU"});
    EXPECT_THAT(events(), ElementsAre("MainMenuPlay", "VehicleMenuPlay"));
}

TEST_F(MenuScene, TheStoredSteeringAndSoundApplyWhenTheMenuOpensAndOtherChoicesChangeNothing) {
    // Taken before the scene loads and read after it: the driving settings belong to the engine
    // and not to the menu scene.
    auto& steering = h->part<kits::DrivingSettings>();
    record().SelectedControl = 2;
    record().isSoundOn = false;
    // Writes the choice to the save file first, so that the later comparison with saved() has a
    // stored 2 to find.
    PlayerDataController::Instance->Save();
    open();
    EXPECT_FALSE(steering.useAccelerometerForSteering);
    EXPECT_TRUE(steering.useSteeringWheelForSteering);
    EXPECT_EQ(audio::AudioListener::volume(h.engine()), 0.0f);
    menu().ChangeController(1);
    EXPECT_TRUE(steering.useAccelerometerForSteering);
    EXPECT_FALSE(steering.useSteeringWheelForSteering);
    // 3 is not a choice, so the tilt steering set just before must stay as it was.
    menu().ChangeController(3);
    EXPECT_TRUE(steering.useAccelerometerForSteering);
    EXPECT_FALSE(steering.useSteeringWheelForSteering);
    // 0 is a real choice that turns both switches off, unlike an unknown value, which leaves them
    // alone.
    menu().ChangeController(0);
    EXPECT_FALSE(steering.useAccelerometerForSteering || steering.useSteeringWheelForSteering);
    // The menu itself neither stores nor reports the choice.
    EXPECT_EQ(record().SelectedControl, 2);
    // The live steering is now 0 while the record and the file still say 2; storing is the
    // settings pop-up's work.
    EXPECT_EQ(saved().SelectedControl, 2);
    EXPECT_THAT(events(), IsEmpty());
}

// The presses share one scene, so the events are checked as one ordered list at the end.
// MoreGames, RateUs and shareText add nothing to that list.
TEST_F(MenuScene, StartMenuButtonsReachTheHostAndTheReports) {
    open();
    press("MainMenuManager", "MoreGames");
    press("MainMenuManager", "FB");
    press("MainMenuManager", "ShowLeaderBoard");
    press("MainMenuManager", "RateUs");
    EXPECT_EQ(h.logged("差不多得了"), 1);
    EXPECT_TRUE(active("StartMenu/RatePrompt"));
    press("MainMenuManager", "shareText");
    press("MainMenuManager", "AdGold");
    EXPECT_EQ(onScreen(), (std::vector<std::string>{"MAIN_MENU", "FREE_GOLD_POPUP"}));
    EXPECT_THAT(events(), ElementsAre("FB", "Leaderboard", "FreeGold position=MainMenu"));
    // Looks for the method name among the calls instead of comparing the whole list, so other
    // calls to the host do not matter here.
    EXPECT_THAT(hostCalls(), Contains("MoreExciting"));
    EXPECT_THAT(hostCalls(), Contains("startActivity"));
    EXPECT_EQ(menu().body,
              "Free Download Tarnwheel from Google Play Store. " + MConstants::RATE_US);
}

// Returns the live list by reference, so a test can mark its entries or replace it as a whole. The
// process-wide services must have been created, which the fixture's constructor does.
PromoList& promotions() {
    return *PromoDataController::Instance->playerData.PromoListList;
}

TEST_F(MenuScene, APromotionPressOpensItsPageAndItIsNotDrawnAgain) {
    open();
    h.step();
    ASSERT_TRUE(active("StartMenu/PromoIcon/PromoImage"));
    // Id and link are copied before the press, because the menu's current promotion may be a
    // different one afterwards.
    const std::int32_t shown = menu().promo.Id;
    const std::string link = *menu().promo.gameLink;
    press("MainMenuManager", "PromoteGame");
    EXPECT_THAT(h->openedUrls(), ElementsAre(link));
    EXPECT_THAT(events(), ElementsAre("PromoClicked"));
    // Repeats the draw so that a wrong repeat has many chances to appear. The same Id may remain
    // in promo as long as its image is hidden; what must not happen is both at once.
    for (int draw = 0; draw < 20; ++draw) {
        menu().refreshPromoData();
        EXPECT_FALSE(menu().promo.Id == shown && active("StartMenu/PromoIcon/PromoImage"));
    }
}

// Two kinds of nothing to show: with entries that are all pressed, the icon stays and just the
// image inside it hides; with an empty list the icon itself goes.
TEST_F(MenuScene, WithEveryPromotionPressedTheImageHidesAndWithNoneTheIconHides) {
    for (auto& entry : promotions()) {
        entry->isPromoClicked = true;
    }
    open();
    h.step();
    EXPECT_FALSE(active("StartMenu/PromoIcon/PromoImage"));
    EXPECT_TRUE(active("StartMenu/PromoIcon"));
    // Replaces the list while the scene is open, so the change takes effect with the refresh that
    // follows.
    promotions() = PromoList();
    menu().refreshPromoData();
    EXPECT_FALSE(active("StartMenu/PromoIcon"));
}

} // namespace
} // namespace tw::test
