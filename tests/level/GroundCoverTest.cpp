/*
 * Checks how a point of the ground is divided between grass, dirt, rock, sand and snow, given its
 * height, slope, track and river values. A table of places names the layer that must dominate each
 * one and its least share, using two small lookup helpers. The other tests cover snow on the track
 * and the byte weights worked out for a whole grid.
 */
#include "level/GroundCover.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::level {
namespace {

struct CoverCase {
    std::string what;
    bool snow;
    // Slope is rise over run, so 1.2 climbs 1.2 m for each metre along. Track and river run from
    // 0, away from it, to 1, right on it.
    float height, slope, track, river;
    // The layer expected to cover most of the point, and at least this share of it.
    std::string most;
    float atLeast;
};

// The comparison is strict, so on a tie the layer listed first wins, with grass ahead of the
// others.
std::string mostOf(const GroundCover& c) {
    const std::pair<const char*, float> shares[] = {{"grass", c.grass()},
                                                    {"dirt", c.dirt},
                                                    {"rock", c.rock},
                                                    {"sand", c.sand},
                                                    {"snow", c.snow}};
    const auto* best = &shares[0];
    for (const auto& s : shares) {
        best = s.second > best->second ? &s : best;
    }
    return best->first;
}

// A name that matches none of the first four counts as snow, so a misspelt layer in the table is
// not reported.
float share(const GroundCover& c, const std::string& layer) {
    return layer == "grass"  ? c.grass()
           : layer == "dirt" ? c.dirt
           : layer == "rock" ? c.rock
           : layer == "sand" ? c.sand
                             : c.snow;
}

TEST(GroundCoverTest, EachPlaceIsCoveredByWhatItsShapeCallsFor) {
    const CoverCase cases[] = {
        {"a flat meadow", false, 20.0f, 0.05f, 0.0f, 0.0f, "grass", 1.0f},
        {"a steep hillside", false, 20.0f, 1.2f, 0.0f, 0.0f, "rock", 1.0f},
        {"a moderate slope keeps its grass", false, 20.0f, 0.4f, 0.0f, 0.0f, "grass", 1.0f},
        {"a high top", false, 50.0f, 0.1f, 0.0f, 0.0f, "rock", 1.0f},
        {"the middle of the track", false, 20.0f, 0.1f, 1.0f, 0.0f, "dirt", 1.0f},
        {"the track up a steep cut", false, 20.0f, 1.2f, 1.0f, 0.0f, "dirt", 1.0f},
        {"a river bank", false, 12.0f, 0.2f, 0.0f, 1.0f, "sand", 1.0f},
        {"a ford: the track wins over the bank", false, 11.0f, 0.05f, 1.0f, 1.0f, "dirt", 1.0f},
        {"a snowy meadow", true, 20.0f, 0.05f, 0.0f, 0.0f, "snow", 0.95f},
        {"a snowy cliff stays bare rock", true, 20.0f, 1.2f, 0.0f, 0.0f, "rock", 1.0f},
        {"a snowy track is packed dirt", true, 20.0f, 0.05f, 1.0f, 0.0f, "dirt", 0.6f},
        {"a snowy high top", true, 50.0f, 0.1f, 0.0f, 0.0f, "snow", 0.5f},
    };
    for (const CoverCase& c : cases) {
        // Fresh default settings for each case, with only the season changed, so the expected
        // shares depend on those defaults.
        GroundCoverSettings settings;
        settings.snow = c.snow;
        const GroundCover cover = groundCover(settings, c.height, c.slope, c.track, c.river);
        EXPECT_EQ(mostOf(cover), c.most) << c.what;
        EXPECT_GE(share(cover, c.most), c.atLeast - 1e-4f) << c.what;
        // Grass is what the other layers leave over. If dirt were 0.7 and rock 0.5 it would be
        // -0.2, which fails here, while rounding down to -0.0001 is allowed.
        EXPECT_GE(cover.grass(), -1e-4f) << c.what << ": the shares sum past one";
        for (const float s : {cover.dirt, cover.rock, cover.sand, cover.snow}) {
            EXPECT_GE(s, 0.0f) << c.what;
        }
    }
}

TEST(GroundCoverTest, SnowPacksOnTheTrackOnlyInTheSnowySeasons) {
    GroundCoverSettings summer;
    GroundCoverSettings winter;
    winter.snow = true;
    // Exactly zero in summer. In winter the same point gets the share set by snowOnTrack.
    EXPECT_EQ(groundCover(summer, 20.0f, 0.1f, 1.0f, 0.0f).snow, 0.0f);
    EXPECT_NEAR(groundCover(winter, 20.0f, 0.1f, 1.0f, 0.0f).snow, winter.snowOnTrack, 1e-5f);
}

TEST(GroundCoverTest, TheGridsWeightsFollowItsSlopesAndMasks) {
    HeightGrid grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.cellSize = 2.0f;
    // A flat row, a row that climbs steeply along X, and a flat row marked as track.
    grid.heights = {10, 10, 10, 10, 10, 13, 16, 19, 10, 10, 10, 10};
    // Both arrays run row by row, so column c of row r is at r * 4 + c, and the last four entries
    // mark row 2 as track.
    grid.trackMask = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    grid.riverMask.assign(12, 0.0f);
    // The neighbours along X are 13 and 19, two cells of 2 m apart, so the slope is 6 / 4 = 1.5.
    // The rows on either side are level with each other and add nothing.
    EXPECT_NEAR(gridSlope(grid, 2, 1), 1.5f, 0.3f);
    const auto weights = groundWeights(grid, {});
    ASSERT_EQ(weights.size(), grid.heights.size());
    EXPECT_EQ(weights[0], (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << "flat grass";
    // Entry 6 is column 2 of row 1. Channel 0 holds dirt and channel 1 rock, with 255 for full
    // cover. Grass has no channel, which is why flat grass above is all zeros.
    EXPECT_EQ(weights[6][1], 255) << "the steep row is rock";
    EXPECT_EQ(weights[9][0], 255) << "the track is dirt";
}

} // namespace
} // namespace tw::level
