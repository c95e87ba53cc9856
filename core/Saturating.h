#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tw {

// Sums and steps on the player record's numbers stop at the ends of the 32-bit range instead of
// wrapping: a save file may hold any value, and a run must never turn a fortune into a debt or
// the last level into the first. Within the range they are plain sums.
constexpr std::int32_t saturatingAdd(std::int32_t value, std::int32_t step) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{value} + step, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t saturatingSub(std::int32_t value, std::int32_t step) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{value} - step, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

// Adds `step` to `value` in place, saturating.
constexpr void addSaturating(std::int32_t& value, std::int32_t step) {
    value = saturatingAdd(value, step);
}

} // namespace tw
