/*
 * Registers the ad-unit strings by name, publishes the component through a static handle when it
 * wakes, and writes one log line per advertising event. The handlers form three parallel groups of
 * five, for general ads, interstitials and video ads. They ignore both parameters and neither read
 * nor change a field of the class, so they can be called in any order.
 */
#include "services/AdmobAds.h"

#include "engine/core/Engine.h"

namespace tw {

// Each text name is tied to a member pointer. Renaming the C++ member therefore leaves the
// registered name as it was unless the string is changed too.
void AdmobAds::describe(TypeBuilder<AdmobAds>& t) {
    t.field("androidBanner", &AdmobAds::androidBanner)
        .field("iOSBanner", &AdmobAds::iOSBanner)
        .field("androidInterstitial", &AdmobAds::androidInterstitial)
        .field("iOSInterstitial", &AdmobAds::iOSInterstitial)
        .field("androidVideoAd", &AdmobAds::androidVideoAd)
        .field("iOSVideoAd", &AdmobAds::iOSVideoAd);
}

void AdmobAds::awake() {
    // The last component to wake wins: a second one replaces the handle's target without checking
    // for an earlier one.
    instance = this;
    engine().keepAcrossLoads(object());
}

// The three "Loaded" lines end with a full stop, the others do not.
void AdmobAds::HandleAdLoaded(const void*, const AdEventArgs&) {
    log().info("HandleAdLoaded event received.");
}
void AdmobAds::HandleAdOpened(const void*, const AdEventArgs&) {
    log().info("HandleAdOpened event received");
}
void AdmobAds::HandleAdClosing(const void*, const AdEventArgs&) {
    log().info("HandleAdClosing event received");
}
void AdmobAds::HandleAdClosed(const void*, const AdEventArgs&) {
    log().info("HandleAdClosed event received");
}
void AdmobAds::HandleAdLeftApplication(const void*, const AdEventArgs&) {
    log().info("HandleAdLeftApplication event received");
}
void AdmobAds::HandleInterstitialLoaded(const void*, const AdEventArgs&) {
    log().info("HandleInterstitialLoaded event received.");
}
void AdmobAds::HandleInterstitialOpened(const void*, const AdEventArgs&) {
    log().info("HandleInterstitialOpened event received");
}
void AdmobAds::HandleInterstitialClosing(const void*, const AdEventArgs&) {
    log().info("HandleInterstitialClosing event received");
}
void AdmobAds::HandleInterstitialClosed(const void*, const AdEventArgs&) {
    log().info("HandleInterstitialClosed event received");
}
void AdmobAds::HandleInterstitialLeftApplication(const void*, const AdEventArgs&) {
    log().info("HandleInterstitialLeftApplication event received");
}
void AdmobAds::HandleVideoAdLoaded(const void*, const AdEventArgs&) {
    log().info("HandleVideoAdLoaded event received.");
}
void AdmobAds::HandleVideoAdOpened(const void*, const AdEventArgs&) {
    log().info("HandleVideoAdOpened event received");
}
void AdmobAds::HandleVideoAdClosing(const void*, const AdEventArgs&) {
    log().info("HandleVideoAdClosing event received");
}
void AdmobAds::HandleVideoAdClosed(const void*, const AdEventArgs&) {
    log().info("HandleVideoAdClosed event received");
}
// The log text follows the method's name, without the "Left" of the other two groups, so a log
// search for "LeftApplication" does not find this event.
void AdmobAds::HandleVideoAdApplication(const void*, const AdEventArgs&) {
    log().info("HandleVideoAdApplication event received");
}

} // namespace tw
