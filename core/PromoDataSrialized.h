#pragma once

#include "engine/serial/List.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

// One promoted game, in the promotion file.
struct PromoDataSerializeableScript {
    std::int32_t Id = 0;                 // from 1; also picks the icon picture Id - 1
    std::optional<std::string> gameLink; // the store page; a file may hold none
    bool isPromoClicked = false;

    bool operator==(const PromoDataSerializeableScript&) const = default;
};

// The promotion list: the one record the promotion file holds.
struct PromoDataSrialized {
    std::optional<serial::List<PromoDataSerializeableScript>> PromoListList;

    bool operator==(const PromoDataSrialized&) const = default;
};

} // namespace tw
