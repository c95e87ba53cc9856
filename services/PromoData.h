#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// One promoted game as a default entry of the promotion list, written in scene data.
class PromoDataScript : public Component {
    TW_COMPONENT(PromoDataScript)
public:
    static void describe(TypeBuilder<PromoDataScript>& t);

    std::int32_t Id = 0;
    // The store page: a setting of the scene data.
    std::string gameLink;
    bool isPromoClicked = false;
};

// The default promotion list, in order, written to the promotion file on the first start.
class PromoData : public Component {
    TW_COMPONENT(PromoData)
public:
    static void describe(TypeBuilder<PromoData>& t);

    std::vector<Handle<PromoDataScript>> PromoListList;
};

} // namespace tw
