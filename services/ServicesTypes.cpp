/*
 * Registers the services' classes in one call; each type named here must be complete, so its
 * header has to be included above.
 */
#include "services/ServicesTypes.h"

#include "engine/core/TypeInfo.h"
#include "services/AdEmpty.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "services/PromoClickController.h"
#include "services/PromoData.h"
#include "services/PromoDataController.h"

namespace tw {

void registerServicesTypes() {
    registerTypes<AdEmpty, AdmobAds, AdsManager, AnalyticsScript, PromoClickController, PromoData,
                  PromoDataScript, PromoDataController>();
}

} // namespace tw
