#pragma once

#include "level/TerrainShape.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tw::level {

// What the ground of the level terrain is covered with, by its own shape: grass where nothing
// else is, rock on the heights and the steep slopes, sand on the river's banks and bed, the dirt
// of the track along the routes, and in a snowy season snow on everything that is not too steep
// to hold it (packed thinner on the track).
struct GroundCoverSettings {
    float rockFrom = 30.0f; // heights from which the grass gives way to rock
    float rockTo = 45.0f;
    float steepFrom = 0.55f; // slopes (rise over run) from which rock shows through
    float steepTo = 1.0f;
    bool snow = false;
    float snowOnTrack = 0.35f; // the share of the track's dirt that snow covers
};

// Shares of dirt, rock, sand and snow (grass takes what they leave), each 0..1, summing to at
// most 1. `track` and `river` are the grid's masks at the point, `slope` its steepness.
struct GroundCover {
    float dirt = 0.0f;
    float rock = 0.0f;
    float sand = 0.0f;
    float snow = 0.0f;

    float grass() const { return 1.0f - dirt - rock - sand - snow; }
};

GroundCover groundCover(const GroundCoverSettings& settings, float height, float slope, float track,
                        float river);

// The steepness at a grid sample, from its neighbours.
float gridSlope(const HeightGrid& grid, int column, int row);

// Every sample's cover as byte weights (dirt, rock, sand, snow), row by row like the heights.
std::vector<std::array<std::uint8_t, 4>> groundWeights(const HeightGrid& grid,
                                                       const GroundCoverSettings& settings);

} // namespace tw::level
