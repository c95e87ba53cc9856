#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tw {

// A reward that a rewarded video pays, offered by the menu that owns it. The menus build on
// this library, so they hand the facade their operation together with themselves; once the
// owner is gone the reward is skipped, as a missing menu is.
struct AdReward {
    Handle<Component> owner;
    std::function<void()> pay;

    void operator()() const {
        if (owner && pay) {
            pay();
        }
    }
};

// The advertisement facade the menus and levels call. No advertising provider is attached:
// requests do nothing and every readiness query answers false. Only the rewarded-video callback
// has behaviour of its own, paying what the caller asked for.
class AdsManager : public Component {
    TW_COMPONENT(AdsManager)
public:
    static void describe(TypeBuilder<AdsManager>& t);

    // The advertising network's ad-unit identifiers: the publisher's settings, empty here.
    static inline std::string INTERSTITIAL_ID;
    static inline std::string BANNER_ID;
    static inline std::string Native_ID;
    static inline std::string Zone_ID = "rewardedVideo";
    static inline std::int32_t adsCounter = 0;
    static inline std::int32_t count = 2;
    static inline Handle<AdsManager> instance;
    static inline bool isShowMenuAd = false;
    // What the rewarded video now requested pays: true the next level, false free gold. Kept
    // between requests.
    static inline bool isUnLockLevel = false;
    // A revive video; nothing in the game asks for one.
    static inline bool isRevive = false;
    static inline std::int32_t menuCount = 2;
    std::string androidGameId;
    std::string iosGameId;
    bool testMode = false;

    // The level choice's UnlockLevel (unlock the next level, select it, save, refresh).
    static inline AdReward unlockLevelReward;
    // The main menu opening its congratulations pop-up, which pays the free gold.
    static inline AdReward freeGoldReward;

    void RequestBanner() {}
    void RemoveBanner() {}
    void RequestInterstitial() {}
    void ShowRewardedAdd() {}
    bool isAdReady() const { return false; }
    // The provider's report at the end of a rewarded video.
    void admobRewardedAdCallBack(bool isSucces);
    void ShowPlacementAd() {}
    void ShowVideosAd() {}
    bool isGamePlayAdReadyToShow() const { return false; }
    void showChartBoostInterstial() {}
    bool isMenuAdReadyToShow() const { return false; }
    void showAdmob() {}

protected:
    void awake() override { instance = this; }
};

} // namespace tw
