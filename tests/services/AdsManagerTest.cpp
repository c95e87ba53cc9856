/*
 * Checks how the facade pays for a finished rewarded video, and that the network component's event
 * handlers do nothing but log. A payout is an owner component paired with a function; two static
 * flags choose between the payouts, and one whose owner is gone is skipped. Flags and payouts are
 * static, so the fixture fills them before each of its tests and clears them afterwards.
 */
#include "services/AdsManager.h"

#include "ServicesTest.h"
#include "services/AdmobAds.h"

#include <gmock/gmock.h>

namespace {

using tw::AdmobAds;
using tw::AdsManager;

// Stands in for a menu that pays a reward.
class Payer : public tw::Component {
    TW_COMPONENT(Payer)
};

class AdsManagerTest : public twtest::ServicesTest {
protected:
    // The members below have their initialisers run before this body, so both owners already exist
    // when their addresses are stored.
    AdsManagerTest() {
        AdsManager::isUnLockLevel = false;
        AdsManager::isRevive = false;
        AdsManager::unlockLevelReward = {&levelChoice, [this] { ++levelsUnlocked; }};
        AdsManager::freeGoldReward = {&mainMenu, [this] { ++popupsOpened; }};
    }
    // The stored functions capture this fixture. Left in the static members, they would point at a
    // destroyed object once the test is over.
    ~AdsManagerTest() override {
        AdsManager::isUnLockLevel = false;
        AdsManager::isRevive = false;
        AdsManager::unlockLevelReward = {};
        AdsManager::freeGoldReward = {};
    }

    AdsManager& facade = h.add<AdsManager>("AdsManager");
    Payer& levelChoice = h.add<Payer>("LevelChoice");
    Payer& mainMenu = h.add<Payer>("MainMenu");
    int levelsUnlocked = 0;
    int popupsOpened = 0;
};

// The first three values go in, the last two are how often each payout must have run.
struct CallbackCase {
    bool isSucces;
    bool isUnLockLevel;
    bool isRevive;
    int levelsUnlocked;
    int popupsOpened;
};

class RewardedVideoCallback : public AdsManagerTest,
                              public testing::WithParamInterface<CallbackCase> {};

TEST_P(RewardedVideoCallback, PaysWhatTheFlagsAskFor) {
    const CallbackCase& c = GetParam();
    AdsManager::isUnLockLevel = c.isUnLockLevel;
    AdsManager::isRevive = c.isRevive;
    // Called through the static instance and not the fixture's reference, so the test also depends
    // on the facade having registered itself.
    AdsManager::instance->admobRewardedAdCallBack(c.isSucces);
    EXPECT_EQ(levelsUnlocked, c.levelsUnlocked);
    EXPECT_EQ(popupsOpened, c.popupsOpened);
    // The flag is never cleared by the callback.
    EXPECT_EQ(AdsManager::isUnLockLevel, c.isUnLockLevel);
}

// On success the level flag wins, with or without the revive flag: true, true, true unlocks one
// level and opens no popup. With neither flag set, the popup opens. The revive flag alone pays
// nothing here, and a failed video pays nothing under any flags tried.
INSTANTIATE_TEST_SUITE_P(
    AdsManager, RewardedVideoCallback,
    testing::Values(CallbackCase{true, true, false, 1, 0}, CallbackCase{true, true, true, 1, 0},
                    CallbackCase{true, false, false, 0, 1}, CallbackCase{true, false, true, 0, 0},
                    CallbackCase{false, true, false, 0, 0}, CallbackCase{false, false, false, 0, 0},
                    CallbackCase{false, false, true, 0, 0}));

// Neither the request nor the callback resets the level flag, so two callbacks after one request
// unlock two levels and never reach the popup payout.
TEST_F(AdsManagerTest, TheLevelFlagOutlastsItsRequest) {
    AdsManager::isUnLockLevel = true;
    facade.ShowRewardedAdd();
    facade.admobRewardedAdCallBack(true);
    // A later callback with no newer garage request still unlocks.
    facade.admobRewardedAdCallBack(true);
    EXPECT_EQ(levelsUnlocked, 2);
    EXPECT_EQ(popupsOpened, 0);
}

// Only the menu that owns the popup payout is destroyed. The level payout has another owner and
// must still work afterwards.
TEST_F(AdsManagerTest, ARewardWhoseMenuIsGoneIsSkipped) {
    h->destroy(mainMenu.object());
    // Lets the queued destruction take place, so the owner is really gone when the callback looks
    // for it.
    h.step();
    facade.admobRewardedAdCallBack(true);
    EXPECT_EQ(popupsOpened, 0);
    AdsManager::isUnLockLevel = true;
    facade.admobRewardedAdCallBack(true);
    EXPECT_EQ(levelsUnlocked, 1);
}

TEST_F(AdsManagerTest, WithoutAProviderNothingIsReadyAndRequestsPayNothing) {
    EXPECT_EQ(AdsManager::instance.get(), &facade);
    EXPECT_FALSE(facade.isAdReady());
    EXPECT_FALSE(facade.isGamePlayAdReadyToShow());
    EXPECT_FALSE(facade.isMenuAdReadyToShow());
    // The requests are called by name, so each string has to match a method the component makes
    // callable. A misspelt one returns false and is named in the failure.
    for (const char* request :
         {"RequestBanner", "RemoveBanner", "RequestInterstitial", "ShowRewardedAdd",
          "ShowPlacementAd", "ShowVideosAd", "showChartBoostInterstial", "showAdmob"}) {
        EXPECT_TRUE(facade.callMethod(request)) << request;
    }
    // Runs many frames so that a payout or host call that came late would still be caught.
    h.step(100);
    EXPECT_EQ(levelsUnlocked + popupsOpened, 0);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(AdsManager::INTERSTITIAL_ID.empty());
    EXPECT_EQ(AdsManager::Zone_ID, "rewardedVideo");
}

// The handlers share one signature, which lets a single pointer-to-member type hold them all.
struct HandlerCase {
    void (AdmobAds::*handler)(const void*, const tw::AdEventArgs&);
    const char* line;
};

class AdmobHandlers : public twtest::ServicesTest,
                      public testing::WithParamInterface<HandlerCase> {};

// A null sender and default arguments are enough, because the handlers are expected to write a
// fixed line that depends on neither.
TEST_P(AdmobHandlers, WriteTheirLineAndNothingElse) {
    AdmobAds& ads = h.add<AdmobAds>("AdmobAds");
    h.clearLog();
    (ads.*GetParam().handler)(nullptr, tw::AdEventArgs{});
    EXPECT_THAT(logTexts(), testing::ElementsAre(GetParam().line));
    EXPECT_TRUE(host.calls().empty());
}

// The text has to match to the last character: the three Loaded lines end in a full stop and the
// others do not.
INSTANTIATE_TEST_SUITE_P(
    AdmobAds, AdmobHandlers,
    testing::Values(
        HandlerCase{&AdmobAds::HandleAdLoaded, "HandleAdLoaded event received."},
        HandlerCase{&AdmobAds::HandleAdOpened, "HandleAdOpened event received"},
        HandlerCase{&AdmobAds::HandleAdClosing, "HandleAdClosing event received"},
        HandlerCase{&AdmobAds::HandleAdClosed, "HandleAdClosed event received"},
        HandlerCase{&AdmobAds::HandleAdLeftApplication, "HandleAdLeftApplication event received"},
        HandlerCase{&AdmobAds::HandleInterstitialLoaded,
                    "HandleInterstitialLoaded event received."},
        HandlerCase{&AdmobAds::HandleInterstitialOpened, "HandleInterstitialOpened event received"},
        HandlerCase{&AdmobAds::HandleInterstitialClosing,
                    "HandleInterstitialClosing event received"},
        HandlerCase{&AdmobAds::HandleInterstitialClosed, "HandleInterstitialClosed event received"},
        HandlerCase{&AdmobAds::HandleInterstitialLeftApplication,
                    "HandleInterstitialLeftApplication event received"},
        HandlerCase{&AdmobAds::HandleVideoAdLoaded, "HandleVideoAdLoaded event received."},
        HandlerCase{&AdmobAds::HandleVideoAdOpened, "HandleVideoAdOpened event received"},
        HandlerCase{&AdmobAds::HandleVideoAdClosing, "HandleVideoAdClosing event received"},
        HandlerCase{&AdmobAds::HandleVideoAdClosed, "HandleVideoAdClosed event received"},
        HandlerCase{&AdmobAds::HandleVideoAdApplication,
                    "HandleVideoAdApplication event received"}));

// The component registers itself as the instance and is kept across scene loads, yet still reports
// no interstitial and no video as available.
TEST_F(AdsManagerTest, TheNetworkSettingsLiveAcrossLoads) {
    AdmobAds& ads = h.add<AdmobAds>("AdmobAds");
    EXPECT_EQ(AdmobAds::instance.get(), &ads);
    EXPECT_TRUE(ads.object().survivesLoads());
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_FALSE(ads.IsVideoAvailable());
}

} // namespace
