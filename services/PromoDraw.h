#pragma once

#include "core/PromoDataSrialized.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw {

class Random;

using PromoList = serial::List<PromoDataSerializeableScript>;

// What one draw of the promotion list decided.
struct PromoDraw {
    // The entry picked last; none for an empty list.
    std::optional<std::size_t> index;
    // It may be shown: it is there and has not been pressed.
    bool show = false;
    int picks = 0;
};

// Picks entries uniformly at random until one not yet pressed comes up, giving up after
// 4 × N picks of pressed ones; so the icon may now and then hide although one game is left.
PromoDraw drawPromo(const PromoList& list, Random& random);

// Marks every entry with this Id as pressed.
void markPromoPressed(PromoList& list, std::int32_t id);

// The live promotion list of the promotion controller; null without one or without a list.
PromoList* livePromoList();

} // namespace tw
