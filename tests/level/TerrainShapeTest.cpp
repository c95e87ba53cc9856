/*
 * Builds small terrains and checks their heights and water against numbers worked out from the
 * same settings. Most tests start from one world, in which a track crosses a river at a ford, and
 * strip out or change what would blur their question. Heights come from the built grid, while the
 * water boxes come from the river path alone, so the two are checked separately against the same
 * water level. Plan coordinates are Vec2 with y standing for world Z.
 */
#include "level/TerrainShape.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tw::level {
namespace {

// A small world: hills, one river along X, one track that crosses it at a ford.
struct SmallWorld {
    // 201 samples make 200 cells of 3.2 m, so the grid covers 640 m, from -320 to 320 on both
    // axes, and the river spans its full width.
    GridSettings grid{201, 201, Vec2(-320.0f, -320.0f), 3.2f};
    HillSettings hills{7, 20.0f, 16.0f, 200.0f, 4, 0.45f};
    std::vector<TrackPath> tracks;
    std::vector<RiverPath> rivers;

    SmallWorld() {
        RiverPath river;
        river.points = {{-320.0f, 40.0f}, {0.0f, 20.0f}, {320.0f, 40.0f}};
        // The ford must lie on both lines. The river climbs 20 m in Z over 320 m of X, so at the
        // track's x = 60 it is at 20 + 60 * 0.0625 = 23.75.
        river.fords = {{60.0f, 23.75f}};
        rivers.push_back(river);
        TrackPath track;
        track.points = {{60.0f, -250.0f}, {60.0f, 0.0f}, {60.0f, 250.0f}};
        tracks.push_back(track);
    }
    HeightGrid build() const { return buildTerrain(grid, hills, tracks, rivers); }
};

// Undoes the box's yaw by measuring the offset along its own axes: size.z runs along the heading,
// size.x across it. At yaw 0 these are world Z and X; at yaw 90 `along` is +X. Sizes are full
// extents, hence the halves, and a point on a face counts as inside.
bool inside(const WaterVolume& v, Vec3 p) {
    const float yaw = glm::radians(v.yawDegrees);
    const Vec2 along(std::sin(yaw), std::cos(yaw));
    const Vec2 across(along.y, -along.x);
    const Vec2 d(p.x - v.centre.x, p.z - v.centre.z);
    return std::fabs(glm::dot(d, across)) <= v.size.x * 0.5f &&
           std::fabs(p.y - v.centre.y) <= v.size.y * 0.5f &&
           std::fabs(glm::dot(d, along)) <= v.size.z * 0.5f;
}

TEST(TerrainShapeTest, TheSameSeedGivesTheSameHills) {
    SmallWorld world;
    const HeightGrid a = world.build();
    const HeightGrid b = world.build();
    EXPECT_EQ(a.heights, b.heights);
    world.hills.seed = 8;
    EXPECT_NE(world.build().heights, a.heights);
    EXPECT_FLOAT_EQ(hillHeight(world.hills, 10.0f, 10.0f), hillHeight(world.hills, 10.0f, 10.0f));
}

TEST(TerrainShapeTest, RowBandsVisitEveryRowOnce) {
    // Zero rows must be accepted too. The counters are atomic so that the tally stays right if
    // bands run at the same time.
    for (const int count : {0, 1, 15, 16, 17, 100, 1023}) {
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
        forRowBands(count, [&](int first, int last) {
            for (int r = first; r < last; ++r) {
                ++visits[static_cast<std::size_t>(r)];
            }
        });
        for (int r = 0; r < count; ++r) {
            EXPECT_EQ(visits[static_cast<std::size_t>(r)], 1) << "row " << r << " of " << count;
        }
    }
}

TEST(TerrainShapeTest, HillsBuiltInBandsAreTheHillsOfEachPoint) {
    SmallWorld world;
    world.tracks.clear();
    world.rivers.clear();
    const HeightGrid grid = world.build();
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const float x = grid.origin.x + static_cast<float>(c) * grid.cellSize;
            const float z = grid.origin.y + static_cast<float>(r) * grid.cellSize;
            // Compared for exact equality, so x and z have to be computed from column and row just
            // as here; another order of arithmetic could differ in the last bit.
            ASSERT_EQ(grid.at(c, r), hillHeight(world.hills, x, z)) << c << ", " << r;
        }
    }
}

TEST(TerrainShapeTest, TracksClimbNoSteeperThanTheirGradeAndLieFlatAcross) {
    SmallWorld world;
    world.hills.amplitude = 40.0f; // steep hills, so the cut and fill has work to do
    // Without the river there is no ford to dip into, so the track's grade comes from the hills
    // alone.
    world.rivers.clear();
    const HeightGrid grid = world.build();
    const TrackPath& track = world.tracks[0];
    float previous = grid.heightAt(60.0f, -240.0f);
    for (float z = -238.0f; z <= 240.0f; z += 2.0f) {
        const float centre = grid.heightAt(60.0f, z);
        // The grid between samples adds a little to the profile's own grade.
        EXPECT_LE(std::fabs(centre - previous), track.maxGrade * 2.0f + 0.05f) << "at z " << z;
        // 0.3 of the width to one side is still on the track, whose edge is at 0.5.
        EXPECT_NEAR(grid.heightAt(60.0f + track.width * 0.3f, z), centre, 0.3f) << "at z " << z;
        previous = centre;
    }
}

TEST(TerrainShapeTest, TheRiverIsDeepExceptAtItsFord) {
    SmallWorld world;
    const HeightGrid grid = world.build();
    const RiverPath& river = world.rivers[0];
    EXPECT_LT(grid.heightAt(-150.0f, 30.63f), river.waterLevel - river.depth * 0.8f);
    EXPECT_NEAR(grid.heightAt(60.0f, 23.75f), river.waterLevel - river.fordDepth, 0.2f);
    // The banks rise out of the water beside the channel.
    EXPECT_GT(grid.heightAt(-150.0f, 30.63f + river.width), river.waterLevel);
}

TEST(TerrainShapeTest, WaterVolumesFillTheChannelAndLeaveTheFordDry) {
    SmallWorld world;
    const RiverPath& river = world.rivers[0];
    const std::vector<WaterVolume> volumes = waterVolumes(river);
    ASSERT_FALSE(volumes.empty());
    // Probing 1 m under the surface keeps the height test out of the way, so `wet` depends on the
    // position in plan.
    const float belowSurface = river.waterLevel - 1.0f;
    auto wet = [&](Vec2 p) {
        for (const WaterVolume& v : volumes) {
            if (inside(v, Vec3(p.x, belowSurface, p.y))) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(wet({60.0f, 23.75f}));
    EXPECT_FALSE(wet({60.0f + river.fordLength * 0.5f, 24.4f}));
    // Along the rest of the river, joints included.
    EXPECT_TRUE(wet({-300.0f, 38.75f}));
    // The bend where the two river segments meet; the next probe is 2 m before it. A gap between
    // neighbouring boxes would show here.
    EXPECT_TRUE(wet({0.0f, 20.0f}));
    EXPECT_TRUE(wet({-2.0f, 20.1f}));
    EXPECT_TRUE(wet({100.0f, 26.25f}));
    EXPECT_TRUE(wet({300.0f, 38.75f}));
    // Above the surface is dry: a vehicle on the bank never touches the water.
    for (const WaterVolume& v : volumes) {
        EXPECT_LT(v.centre.y + v.size.y * 0.5f, river.waterLevel);
    }
}

TEST(TerrainShapeTest, AFordedTrackDipsToTheShallowBed) {
    SmallWorld world;
    const HeightGrid grid = world.build();
    const RiverPath& river = world.rivers[0];
    EXPECT_NEAR(grid.heightAt(60.0f, 23.75f), river.waterLevel - river.fordDepth, 0.2f);
    // Away from the river the track is back on dry ground.
    EXPECT_GT(grid.heightAt(60.0f, -200.0f), river.waterLevel);
}

TEST(TerrainShapeTest, ProjectionFindsDistanceAlongAndFromTheLine) {
    const std::vector<Vec2> line{{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}};
    // The nearest point is (10, 4) on the second segment: 10 m of the first plus 4 m gives 14
    // along, and 12 - 10 gives a distance of 2.
    const LineProjection p = projectOnLine(line, {12.0f, 4.0f});
    EXPECT_FLOAT_EQ(p.along, 14.0f);
    EXPECT_FLOAT_EQ(p.distance, 2.0f);
}

} // namespace
} // namespace tw::level
