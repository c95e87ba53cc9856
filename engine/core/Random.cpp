/*
 * Turns raw 64-bit draws into uniform integers and floats; an empty integer range returns without
 * drawing, so it leaves the sequence unchanged.
 */
#include "engine/core/Random.h"

#include <cstdint>

namespace tw {

int Random::rangeInt(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Widened first, since high - low can overflow int: from -2000000000 to 2000000000 the span is
    // 4000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) {
        draw = engine_();
    }
    return static_cast<int>(static_cast<std::int64_t>(low) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::rangeFloat(float low, float high) {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    constexpr std::uint64_t kMax = (std::uint64_t{1} << 24) - 1;
    // The shift leaves the top 24 bits, a size that float holds exactly.
    const float unit = static_cast<float>(engine_() >> 40) / static_cast<float>(kMax);
    const float value = low + (high - low) * unit;
    return unit >= 1.0f ? high : value;
}

} // namespace tw
