#pragma once

#include "engine/core/Component.h"

namespace tw {

// The free-gold pop-up's watch button: asks the ad facade for a free-gold video when one is
// ready, and says that no video is available otherwise, so the button never silently does
// nothing.
class FreeGoldOffer : public Component {
    TW_COMPONENT(FreeGoldOffer)
public:
    static void describe(TypeBuilder<FreeGoldOffer>& t);

    void watchVideo();
};

} // namespace tw
