/*
 * Registers the fields of the default promotion list and its entries by name, so that scene data
 * can fill them.
 */
#include "services/PromoData.h"

namespace tw {

void PromoDataScript::describe(TypeBuilder<PromoDataScript>& t) {
    t.field("Id", &PromoDataScript::Id)
        .field("gameLink", &PromoDataScript::gameLink)
        .field("isPromoClicked", &PromoDataScript::isPromoClicked);
}

void PromoData::describe(TypeBuilder<PromoData>& t) {
    t.field("PromoListList", &PromoData::PromoListList);
}

} // namespace tw
