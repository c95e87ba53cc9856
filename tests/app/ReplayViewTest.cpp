/*
 * Checks the timing and the cameras used to show a replay in a window. PlaybackClock is given the
 * real seconds of a window pass and the lengths of the frames still to play, and answers how many
 * of them to run now; time left over carries into the next pass. The camera tests compare eye and
 * target positions with the vehicle's place. Chase and orbit views follow from their arguments,
 * while CinematicSpots remembers its spot between calls, so the order of those calls matters.
 */
#include "app/ReplayView.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using tw::Vec3;
using tw::app::PlaybackClock;

// One playback: passes and due go together entry by entry, so both lists need the same length.
struct Pass {
    const char* name;
    double speed;
    bool paused;
    std::vector<double> passes; // real seconds of each window pass
    std::vector<int> due;       // recorded frames run after each
};

class Playback : public testing::TestWithParam<Pass> {};

// Recorded frames of 16, 17 and 17 ms, over and over.
TEST_P(Playback, RunsTheRecordedFramesTheRealTimeCoversAtItsSpeed) {
    // 300 frames in groups of 50 ms make 5 seconds of recording, enough that no case runs out of
    // frames.
    std::vector<std::uint16_t> lengths;
    for (int i = 0; i < 300; ++i) {
        lengths.push_back(i % 3 == 0 ? 16 : 17);
    }
    PlaybackClock clock(GetParam().speed);
    if (GetParam().paused) {
        clock.togglePause();
    }
    std::size_t played = 0;
    std::vector<int> due;
    for (const double seconds : GetParam().passes) {
        // The clock does not know which frames have run; the caller hands it the rest of the list
        // and moves on by the number returned.
        const int n = clock.due(seconds, std::span(lengths).subspan(played));
        played += static_cast<std::size_t>(n);
        due.push_back(n);
    }
    EXPECT_EQ(due, GetParam().due);
}

// At double speed the first 16 ms count as 32: the 16 ms frame runs and 16 ms are left. The next
// pass adds 34, and those 50 cover 17, 17 and 16, so three run. In slow motion a pass adds 4 ms,
// so the first frame is due on the fourth. After the stall the backlog is dropped: 16 ms do not
// cover the next frame of 17. Negative or NaN times count as nothing.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Playback,
    testing::Values(
        Pass{"RealTime", 1.0, false, {0.016, 0.017, 0.017, 0.010, 0.007}, {1, 1, 1, 0, 1}},
        Pass{"Twice", 2.0, false, {0.016, 0.017, 0.017}, {1, 3, 2}},
        Pass{"FourTimes", 4.0, false, {0.0167, 0.0167}, {4, 4}},
        Pass{"SlowMotion", 0.25, false, {0.016, 0.016, 0.016, 0.016, 0.016}, {0, 0, 0, 1, 0}},
        Pass{"Paused", 1.0, true, {0.5, 0.5}, {0, 0}},
        // A stalled window catches up no more than a pass's worth of frames.
        Pass{"AStall", 1.0, false, {5.0, 0.016}, {16, 0}},
        Pass{"NoClock", 1.0, false, {-1.0, std::nan("")}, {0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Playback, StopsAtTheLastRecordedFrame) {
    const std::array<std::uint16_t, 2> lengths = {16, 17};
    PlaybackClock clock(4.0);
    // One second at speed 4 covers far more than the 33 ms recorded, yet the answer stops at the
    // two frames there are. With none left it is 0.
    EXPECT_EQ(clock.due(1.0, lengths), 2);
    EXPECT_EQ(clock.due(1.0, std::span(lengths).subspan(2)), 0);
}

TEST(ReplayViews, ChaseAndOrbitLookAtTheVehicleFromTheirPlaces) {
    const Vec3 at(100.0f, 5.0f, -20.0f);
    // The heading points along x and slightly up, so "behind" means a smaller x, and z should stay
    // that of the vehicle.
    const auto chase = tw::app::chaseView(at, Vec3(1.0f, 0.2f, 0.0f));
    EXPECT_LT(chase.eye.x, at.x - 7.0f); // behind, whatever the pitch
    EXPECT_GT(chase.eye.y, at.y);
    EXPECT_NEAR(chase.eye.z, at.z, 1e-4f);
    EXPECT_NEAR(glm::length(chase.target - at), 1.2f, 1e-4f);
    for (const float degrees : {0.0f, 90.0f, 200.0f}) {
        const auto orbit = tw::app::orbitView(at, degrees);
        // The height is left out, so 10 is the distance over the ground at any angle; at 0 degrees
        // the eye stands on the negative z side.
        const Vec3 flat(orbit.eye.x - at.x, 0.0f, orbit.eye.z - at.z);
        EXPECT_NEAR(glm::length(flat), 10.0f, 1e-3f) << degrees;
        EXPECT_GT(orbit.eye.y, at.y) << degrees;
    }
    EXPECT_NEAR(tw::app::orbitView(at, 0.0f).eye.z, at.z - 10.0f, 1e-3f);
}

TEST(ReplayViews, ACinematicSpotWaitsAheadThenTheNextOneIsOnTheOtherSide) {
    tw::app::CinematicSpots spots;
    const Vec3 north(0.0f, 0.0f, 1.0f);
    const auto first = spots.view(Vec3(0.0f), north);
    EXPECT_NEAR(first.eye.z, tw::app::CinematicSpots::kAhead, 1e-4f);
    // The vehicle drives by the spot: the camera stays and turns after it.
    const auto passing = spots.view(Vec3(0.0f, 0.0f, 40.0f), north);
    // Compared exactly, because the eye has to be the remembered one and not one worked out again
    // from the new position.
    EXPECT_EQ(passing.eye, first.eye);
    EXPECT_EQ(passing.target, Vec3(0.0f, 1.0f, 40.0f));
    // Far enough beyond it, a new spot stands ahead, across the track.
    const auto next = spots.view(Vec3(0.0f, 0.0f, 90.0f), north);
    EXPECT_NEAR(next.eye.z, 90.0f + tw::app::CinematicSpots::kAhead, 1e-3f);
    // A negative product means the two eyes have opposite signs in x, so they stand on either side
    // of a track that runs along z.
    EXPECT_LT(next.eye.x * first.eye.x, 0.0f);
}

} // namespace
