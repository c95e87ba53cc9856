#pragma once

#include <cstdint>

namespace tw {

// The accumulated experience points at which rank `rank` is reached: 0 for rank 1 and below,
// then 250 × rank × (rank − 1), so each step to the next rank is 500 points longer than the one
// before (rank 2 at 500, rank 3 at 1500, rank 4 at 3000). scenes/templates/PROGRESSION.md explains
// the numbers.
std::int64_t xpointsForRank(std::int32_t rank);

// The record's points have reached the next rank, so the level-up pop-up is due.
bool reachesNextRank(std::int64_t xpoints, std::int32_t rank);

} // namespace tw
