/*
 * Turns a terrain sample's height, slope and masks into shares of rock, sand, snow and dirt, and
 * those into bytes. groundWeights walks the grid row by row, takes each sample's steepness from
 * gridSlope and passes it with the height and masks to groundCover. Each layer there takes its
 * share out of what the earlier ones left, so the order of the steps keeps the sum at or below 1.
 */
#include "level/GroundCover.h"

#include <algorithm>
#include <cmath>

namespace tw::level {

namespace {

// Smooth step from 0 to 1 between the two bounds. The 1e-4 floor keeps equal bounds from dividing
// by zero and turns them into a nearly hard edge.
float ramp(float value, float from, float to) {
    const float t = std::clamp((value - from) / std::max(to - from, 1e-4f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t toByte(float share) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255.0f));
}

} // namespace

GroundCover groundCover(const GroundCoverSettings& settings, float height, float slope, float track,
                        float river) {
    track = std::clamp(track, 0.0f, 1.0f);
    river = std::clamp(river, 0.0f, 1.0f);
    const float steep = ramp(slope, settings.steepFrom, settings.steepTo);
    GroundCover cover;
    cover.rock = std::max(ramp(height, settings.rockFrom, settings.rockTo), steep);
    cover.sand = river * (1.0f - cover.rock);
    if (settings.snow) {
        // Snow lies on whatever is flat enough, the bare rock of the heights too.
        const float open = 1.0f - cover.rock - cover.sand;
        const float settles = 1.0f - steep;
        // On flat ground snow takes all the open grass and 60% of rock and sand: rock 0.5 and sand
        // 0.5 become 0.2 each, with snow 0.6. It must be computed before the next two lines shrink
        // the shares it reads.
        cover.snow = (open + (cover.sand + cover.rock) * 0.6f) * settles;
        cover.sand *= 1.0f - 0.6f * settles;
        cover.rock *= 1.0f - 0.6f * settles;
    }
    // The track is cut through all of it; snow packs on it thinly.
    const float off = 1.0f - track;
    cover.rock *= off;
    cover.sand *= off;
    cover.snow *= off;
    cover.dirt = track;
    if (settings.snow) {
        cover.snow += track * settings.snowOnTrack;
        cover.dirt = track * (1.0f - settings.snowOnTrack);
    }
    return cover;
}

float gridSlope(const HeightGrid& grid, int column, int row) {
    const int left = std::max(column - 1, 0);
    const int right = std::min(column + 1, grid.columns - 1);
    const int back = std::max(row - 1, 0);
    const int front = std::min(row + 1, grid.rows - 1);
    // At the border one neighbour is the sample itself, so the rise is divided by the cells really
    // spanned, one instead of two. A grid one sample wide gives 0 here.
    const float dx = (grid.at(right, row) - grid.at(left, row)) /
                     (static_cast<float>(std::max(right - left, 1)) * grid.cellSize);
    const float dz = (grid.at(column, front) - grid.at(column, back)) /
                     (static_cast<float>(std::max(front - back, 1)) * grid.cellSize);
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<std::array<std::uint8_t, 4>> groundWeights(const HeightGrid& grid,
                                                       const GroundCoverSettings& settings) {
    std::vector<std::array<std::uint8_t, 4>> out;
    out.reserve(grid.heights.size());
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const std::size_t i =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) +
                static_cast<std::size_t>(c);
            const GroundCover cover = groundCover(settings, grid.heights[i], gridSlope(grid, c, r),
                                                  grid.trackMask[i], grid.riverMask[i]);
            out.push_back(
                {toByte(cover.dirt), toByte(cover.rock), toByte(cover.sand), toByte(cover.snow)});
        }
    }
    return out;
}

} // namespace tw::level
