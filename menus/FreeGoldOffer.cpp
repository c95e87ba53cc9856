/*
 * Starts a rewarded video from the pop-up's button, or opens the no-video pop-up when there is no
 * ads object or no ad ready.
 */
#include "menus/FreeGoldOffer.h"

#include "menus/MainMenuManager.h"
#include "services/AdsManager.h"

namespace tw {

void FreeGoldOffer::describe(TypeBuilder<FreeGoldOffer>& t) {
    t.method("watchVideo", &FreeGoldOffer::watchVideo);
}

void FreeGoldOffer::watchVideo() {
    AdsManager* ads = AdsManager::instance.get();
    if (ads != nullptr && ads->isAdReady()) {
        // The level-unlock button raises this shared flag, so it is cleared before the request.
        AdsManager::isUnLockLevel = false;
        ads->ShowRewardedAdd();
        return;
    }
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) {
        menu->showSubMenu(SubMenuNames::NO_VIDEO_POPUP);
    }
}

} // namespace tw
