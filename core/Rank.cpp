#include "core/Rank.h"

#include <limits>

namespace tw {

std::int64_t xpointsForRank(std::int32_t rank) {
    if (rank <= 1) {
        return 0;
    }
    // Past this rank the points needed exceed any a record can hold; the product would also
    // overflow for the largest ranks a file may carry.
    constexpr std::int32_t kHighestReachable = 100000;
    if (rank > kHighestReachable) {
        return std::numeric_limits<std::int64_t>::max();
    }
    const std::int64_t r = rank;
    return 250 * r * (r - 1);
}

bool reachesNextRank(std::int64_t xpoints, std::int32_t rank) {
    if (rank == std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    return xpoints >= xpointsForRank(rank + 1);
}

} // namespace tw
