/*
 * Checks the menus' decisions as plain functions: numbers and a record go in, a choice comes out,
 * and no scene or engine is needed. The tables sit on the edges of each rule, such as a balance
 * one below the price or the level just after the last unlocked one. The same file covers the rank
 * thresholds, including the ends of their integer ranges.
 */
#include "menus/MenuRules.h"

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"
#include "core/Rank.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using tw::SubMenuNames;
namespace menus = tw::menus;

// Takes whether a pop-up is open and how many menus are stacked. An open pop-up wins at either
// depth tried, even at depth 1, where back would otherwise ask to quit.
TEST(BackStep, APopUpClosesFirstThenTheStackUnwindsDownToTheQuitRequest) {
    EXPECT_EQ(menus::backStep(true, 1), menus::BackStep::ClosePopUp);
    EXPECT_EQ(menus::backStep(true, 3), menus::BackStep::ClosePopUp);
    EXPECT_EQ(menus::backStep(false, 3), menus::BackStep::PreviousMenu);
    EXPECT_EQ(menus::backStep(false, 2), menus::BackStep::PreviousMenu);
    EXPECT_EQ(menus::backStep(false, 1), menus::BackStep::Quit);
    // An empty stack is treated like a stack of one, so there is no attempt to go back to a menu
    // that is not there.
    EXPECT_EQ(menus::backStep(false, 0), menus::BackStep::Quit);
}

// One balance and price go through all three routes; they share the comparison and differ in the
// pop-up that confirms.
struct RouteCase {
    int balance;
    int price;
    SubMenuNames carUnlock;
    SubMenuNames carUpgrade;
    SubMenuNames environment;
};

class PurchaseRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(PurchaseRoute, AnExactBalanceConfirmsAndOneLessIsOutOfCash) {
    const RouteCase& c = GetParam();
    EXPECT_EQ(menus::carUnlockRoute(c.balance, c.price), c.carUnlock);
    EXPECT_EQ(menus::carUpgradeRoute(c.balance, c.price), c.carUpgrade);
    EXPECT_EQ(menus::environmentUnlockRoute(c.balance, c.price), c.environment);
}

// The balance must be at least the price: 500 for 500 confirms and 499 does not. Something free
// can be had with nothing, but a balance of -1 is out of cash even at price 0, since it is
// compared as it is and not raised to zero.
INSTANTIATE_TEST_SUITE_P(
    Menus, PurchaseRoute,
    testing::Values(RouteCase{500, 500, SubMenuNames::CAR_UNLOCK_POPUP,
                              SubMenuNames::CAR_UPGRADE_POPUP, SubMenuNames::ENV_UNLOCK_POPUP},
                    RouteCase{499, 500, SubMenuNames::OUT_OF_CASH, SubMenuNames::OUT_OF_CASH,
                              SubMenuNames::OUT_OF_CASH},
                    RouteCase{501, 500, SubMenuNames::CAR_UNLOCK_POPUP,
                              SubMenuNames::CAR_UPGRADE_POPUP, SubMenuNames::ENV_UNLOCK_POPUP},
                    RouteCase{0, 0, SubMenuNames::CAR_UNLOCK_POPUP, SubMenuNames::CAR_UPGRADE_POPUP,
                              SubMenuNames::ENV_UNLOCK_POPUP},
                    RouteCase{-1, 0, SubMenuNames::OUT_OF_CASH, SubMenuNames::OUT_OF_CASH,
                              SubMenuNames::OUT_OF_CASH}));

// The result may be empty. 0 gives a result with both switches off, while 3 and -1 give none, so a
// caller can tell turning both off from leaving them alone. The first switch is tilt and the
// second the wheel.
TEST(SteeringSwitches, EachChoiceSetsBothSwitchesAndOtherValuesNone) {
    EXPECT_EQ(menus::steeringSwitches(0), (menus::SteeringSwitches{false, false}));
    EXPECT_EQ(menus::steeringSwitches(1), (menus::SteeringSwitches{true, false}));
    EXPECT_EQ(menus::steeringSwitches(2), (menus::SteeringSwitches{false, true}));
    EXPECT_FALSE(menus::steeringSwitches(3));
    EXPECT_FALSE(menus::steeringSwitches(-1));
}

// The edge lies between 3 and 4: with level 3 as the last unlocked one the mode stays closed.
TEST(LockedMode, OpensWithLevelFourUnlocked) {
    EXPECT_FALSE(menus::lockedModeOpen(1));
    EXPECT_FALSE(menus::lockedModeOpen(3));
    EXPECT_TRUE(menus::lockedModeOpen(4));
    EXPECT_TRUE(menus::lockedModeOpen(15));
}

// The look depends on whether a video is ready; the click does not, since levelClick() is never
// given it.
struct LevelCase {
    int level;
    bool videoReady;
    menus::LevelButtonLook look;
    menus::LevelClick click;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LevelCase. A failure then names the level instead of dumping the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.videoReady ? " with a video" : " without a video");
}

class LevelButtons : public testing::TestWithParam<LevelCase> {};

// Levels 1 to 5 unlocked, level 3 selected.
TEST_P(LevelButtons, FollowTheLastUnlockedLevel) {
    const LevelCase& c = GetParam();
    // The arguments are the button's level, the last unlocked level, the selected level and
    // whether a video is ready.
    EXPECT_EQ(menus::levelButtonLook(c.level, 5, 3, c.videoReady), c.look);
    EXPECT_EQ(menus::levelClick(c.level, 5), c.click);
}

using Look = menus::LevelButtonLook;
using Click = menus::LevelClick;
// The first flag is set just for the selected level 3. Level 6, the one after the last unlocked,
// sets the second flag with a video and the third without one, yet a click offers the unlock both
// times. Level 7 ignores the video and its click does nothing. Level 5 has a video too, but is
// already unlocked and looks like level 1. In all these rows the fourth flag is the opposite of
// the third.
INSTANTIATE_TEST_SUITE_P(
    Menus, LevelButtons,
    testing::Values(LevelCase{1, false, Look{false, false, false, true}, Click::Play},
                    LevelCase{3, false, Look{true, false, false, true}, Click::Play},
                    LevelCase{5, true, Look{false, false, false, true}, Click::Play},
                    LevelCase{6, true, Look{false, true, false, true}, Click::OfferUnlock},
                    LevelCase{6, false, Look{false, false, true, false}, Click::OfferUnlock},
                    LevelCase{7, true, Look{false, false, true, false}, Click::Nothing},
                    LevelCase{15, false, Look{false, false, true, false}, Click::Nothing}));

// The list is created before entries are added to it. An entry holds the environment's number, its
// price and whether it is locked.
tw::PlayerDataSerializeable withEnvironments(int gold) {
    tw::PlayerDataSerializeable record;
    record.PlayerGold = gold;
    record.envioronmentList.emplace();
    record.envioronmentList->add(tw::PlayerEnvironment{1, 0, false});
    record.envioronmentList->add(tw::PlayerEnvironment{2, 500, true});
    // Out of place: entry 3 carries number 4, so environment 3 counts as unlocked.
    record.envioronmentList->add(tw::PlayerEnvironment{4, 1000, true});
    return record;
}

// Gold matters just for a locked environment that the record really lists: 500 meets the price of
// environment 2 and 499 does not.
TEST(EnvironmentClick, LockedEnvironmentsRouteByTheirPriceAndOthersAreEntered) {
    using Env = menus::EnvironmentClick;
    EXPECT_EQ(menus::environmentClick(withEnvironments(0), 1), Env::Enter);
    EXPECT_EQ(menus::environmentClick(withEnvironments(500), 2), Env::ConfirmPurchase);
    EXPECT_EQ(menus::environmentClick(withEnvironments(499), 2), Env::OutOfCash);
    // The third entry is locked at 1000, so with no gold it would answer OutOfCash if it counted
    // for environment 3. A number past the list and a record without environments are entered in
    // the same way.
    EXPECT_EQ(menus::environmentClick(withEnvironments(0), 3), Env::Enter);
    EXPECT_EQ(menus::environmentClick(withEnvironments(0), 7), Env::Enter);
    EXPECT_EQ(menus::environmentClick(tw::PlayerDataSerializeable{}, 2), Env::Enter);
}

// 0 and 4 lie just outside the range and give an empty result, not the nearest scene.
TEST(EnvironmentScene, OnlyTheThreeEnvironmentsHaveAScene) {
    EXPECT_EQ(menus::environmentScene(1), tw::MConstants::Env_1);
    EXPECT_EQ(menus::environmentScene(2), tw::MConstants::Env_2);
    EXPECT_EQ(menus::environmentScene(3), tw::MConstants::Env_3);
    EXPECT_FALSE(menus::environmentScene(0));
    EXPECT_FALSE(menus::environmentScene(4));
}

// The steps are 500, 1000 and 1500, so rank 4 starts at 500 + 1000 + 1500 = 3000. Rank 0 needs
// nothing, like rank 1. For the largest rank the true sum does not fit 64 bits, and the result
// stays at the largest value instead of wrapping round.
TEST(Rank, EachStepIsFiveHundredPointsLongerThanTheOneBefore) {
    EXPECT_EQ(tw::xpointsForRank(1), 0);
    EXPECT_EQ(tw::xpointsForRank(2), 500);
    EXPECT_EQ(tw::xpointsForRank(3), 1500);
    EXPECT_EQ(tw::xpointsForRank(4), 3000);
    EXPECT_EQ(tw::xpointsForRank(0), 0);
    EXPECT_EQ(tw::xpointsForRank(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int64_t>::max());
}

// Compares the points with the threshold of the rank after the given one: 500 points are enough
// from rank 1, but from rank 2 the threshold is 1500.
TEST(Rank, TheNextRankIsDueOnceItsThresholdIsReached) {
    EXPECT_FALSE(tw::reachesNextRank(499, 1));
    EXPECT_TRUE(tw::reachesNextRank(500, 1));
    EXPECT_FALSE(tw::reachesNextRank(500, 2));
    EXPECT_TRUE(tw::reachesNextRank(1500, 2));
    // Collected ranks behind the points: each one is due in turn.
    EXPECT_TRUE(tw::reachesNextRank(3000, 1));
    // The largest rank has no successor in its type, so the answer must be false and not come from
    // an overflowed rank + 1.
    EXPECT_FALSE(tw::reachesNextRank(std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::max()));
}

} // namespace
