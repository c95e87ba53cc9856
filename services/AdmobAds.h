#pragma once

#include "engine/core/Component.h"

#include <string>

namespace tw {

// What an advertising network passes with its events; nothing is read from it.
struct AdEventArgs {};

// One advertising network's ad-unit settings and event handlers. No network is attached: the
// requests do nothing, the queries answer false and no handler is subscribed to anything.
class AdmobAds : public Component {
    TW_COMPONENT(AdmobAds)
public:
    static void describe(TypeBuilder<AdmobAds>& t);

    std::string androidBanner;
    std::string iOSBanner;
    std::string androidInterstitial;
    std::string iOSInterstitial;
    std::string androidVideoAd;
    std::string iOSVideoAd;
    static inline Handle<AdmobAds> instance;

    void RequestBanner() {}
    void RequestInterstitial() {}
    void RequestVideoAd() {}
    void ShowBanner() {}
    void HideBanner() {}
    void ShowInterstitial() {}
    void showVideoAd() {}
    bool IsInterstitialAvailable() const { return false; }
    bool IsVideoAvailable() const { return false; }

    // Each writes its line to the engine log and nothing else.
    void HandleAdLoaded(const void* sender, const AdEventArgs& args);
    void HandleAdOpened(const void* sender, const AdEventArgs& args);
    void HandleAdClosing(const void* sender, const AdEventArgs& args);
    void HandleAdClosed(const void* sender, const AdEventArgs& args);
    void HandleAdLeftApplication(const void* sender, const AdEventArgs& args);
    void HandleInterstitialLoaded(const void* sender, const AdEventArgs& args);
    void HandleInterstitialOpened(const void* sender, const AdEventArgs& args);
    void HandleInterstitialClosing(const void* sender, const AdEventArgs& args);
    void HandleInterstitialClosed(const void* sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(const void* sender, const AdEventArgs& args);
    void HandleVideoAdLoaded(const void* sender, const AdEventArgs& args);
    void HandleVideoAdOpened(const void* sender, const AdEventArgs& args);
    void HandleVideoAdClosing(const void* sender, const AdEventArgs& args);
    void HandleVideoAdClosed(const void* sender, const AdEventArgs& args);
    void HandleVideoAdApplication(const void* sender, const AdEventArgs& args);

protected:
    void awake() override;
};

} // namespace tw
