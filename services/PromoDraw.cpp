/*
 * Decides which promotion entry may be shown and reaches the list that the promotion controller
 * holds. The draw changes nothing in the list; pressed entries are skipped by picking again.
 */
#include "services/PromoDraw.h"

#include "engine/core/Random.h"
#include "services/PromoDataController.h"

namespace tw {

PromoDraw drawPromo(const PromoList& list, Random& random) {
    PromoDraw draw;
    if (list.empty()) {
        return draw;
    }
    const int count = static_cast<int>(list.size());
    int pressedPicks = 0;
    for (;;) {
        draw.index = static_cast<std::size_t>(random.rangeInt(0, count));
        ++draw.picks;
        const PromoDataSerializeableScript* entry = list.entry(*draw.index);
        // A null entry ends the draw at once with nothing to show.
        if (entry == nullptr || !entry->isPromoClicked) {
            draw.show = entry != nullptr;
            return draw;
        }
        // Bounds the loop when everything is pressed: with 2 entries, the eighth pressed pick
        // gives up and show stays false.
        if (++pressedPicks >= 4 * count) {
            return draw;
        }
    }
}

void markPromoPressed(PromoList& list, std::int32_t id) {
    for (auto& entry : list) {
        if (entry && entry->Id == id) {
            entry->isPromoClicked = true;
        }
    }
}

PromoList* livePromoList() {
    PromoDataController* controller = PromoDataController::Instance.get();
    if (controller == nullptr || !controller->playerData.PromoListList) {
        return nullptr;
    }
    return &*controller->playerData.PromoListList;
}

} // namespace tw
