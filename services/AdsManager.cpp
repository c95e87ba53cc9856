/*
 * Registers the facade's settings and callable methods by name, and turns the end of a rewarded
 * video into at most one reward.
 */
#include "services/AdsManager.h"

namespace tw {

void AdsManager::describe(TypeBuilder<AdsManager>& t) {
    t.field("androidGameId", &AdsManager::androidGameId)
        .field("iosGameId", &AdsManager::iosGameId)
        .field("testMode", &AdsManager::testMode)
        .method("RequestBanner", &AdsManager::RequestBanner)
        .method("RemoveBanner", &AdsManager::RemoveBanner)
        .method("RequestInterstitial", &AdsManager::RequestInterstitial)
        .method("ShowRewardedAdd", &AdsManager::ShowRewardedAdd)
        .method("ShowPlacementAd", &AdsManager::ShowPlacementAd)
        .method("ShowVideosAd", &AdsManager::ShowVideosAd)
        .method("showChartBoostInterstial", &AdsManager::showChartBoostInterstial)
        .method("showAdmob", &AdsManager::showAdmob);
}

// A video reported as failed pays nothing. Otherwise unlocking is tested first and wins when both
// flags are set; with isUnLockLevel false and isRevive true, nothing is paid here.
void AdsManager::admobRewardedAdCallBack(bool isSucces) {
    if (!isSucces) {
        return;
    }
    // The flag is left as it is: the garages clear it before their own requests.
    if (isUnLockLevel) {
        unlockLevelReward();
    } else if (!isRevive) {
        freeGoldReward();
    }
}

} // namespace tw
