#include "kits/vehicle/Route.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

// A 40 x 20 rectangle driven anticlockwise seen from above... with +X right and +Z forward,
// the points go forward, right, back and left again: a clockwise loop.
Route rectangle(bool closed = true) {
    return Route({{{0, 0, 0}}, {{0, 0, 40}}, {{20, 0, 40}}, {{20, 0, 0}}}, closed);
}

TEST(RouteShape, MeasuresOnTheGroundPlane) {
    const Route open({{{0, 0, 0}}, {{0, 5, 10}}, {{0, -3, 20}}}, false);
    EXPECT_FLOAT_EQ(open.length(), 20.0f);
    EXPECT_EQ(open.segmentCount(), 2);
    EXPECT_FLOAT_EQ(rectangle().length(), 120.0f);
    EXPECT_EQ(rectangle().segmentCount(), 4);
    EXPECT_FLOAT_EQ(rectangle(false).length(), 100.0f);
    EXPECT_TRUE(Route({{{0, 0, 0}}}, true).empty());
    // Two points cannot close a loop.
    EXPECT_FALSE(Route({{{0, 0, 0}}, {{0, 0, 5}}}, true).closed());
}

struct PointCase {
    float along;
    Vec3 point;
    int segment;
};

class RoutePointAt : public ::testing::TestWithParam<PointCase> {};

TEST_P(RoutePointAt, WrapsOnAClosedRoute) {
    const Route route = rectangle();
    const PointCase& c = GetParam();
    const Vec3 p = route.pointAt(c.along);
    EXPECT_NEAR(p.x, c.point.x, 1e-4f);
    EXPECT_NEAR(p.z, c.point.z, 1e-4f);
    EXPECT_EQ(route.segmentAt(c.along), c.segment);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutePointAt,
    ::testing::Values(PointCase{0.0f, {0, 0, 0}, 0}, PointCase{10.0f, {0, 0, 10}, 0},
                      PointCase{50.0f, {10, 0, 40}, 1}, PointCase{110.0f, {10, 0, 0}, 3},
                      PointCase{130.0f, {0, 0, 10}, 0}, PointCase{-10.0f, {10, 0, 0}, 3}));

TEST(RoutePointAtOpen, ClampsToTheEnds) {
    const Route route = rectangle(false);
    EXPECT_NEAR(route.pointAt(-5.0f).z, 0.0f, 1e-4f);
    EXPECT_NEAR(route.pointAt(500.0f).x, 20.0f, 1e-4f);
    EXPECT_EQ(route.segmentAt(500.0f), 2);
}

TEST(RouteProjection, GivesProgressAndSignedOffset) {
    const Route route = rectangle();
    const Route::Projection right = route.project({2.0f, 7.0f, 15.0f});
    EXPECT_EQ(right.segment, 0);
    EXPECT_NEAR(right.along, 15.0f, 1e-4f);
    EXPECT_NEAR(right.lateral, 2.0f, 1e-4f);
    const Route::Projection left = route.project({-3.0f, 0.0f, 15.0f});
    EXPECT_NEAR(left.lateral, -3.0f, 1e-4f);
    // On the way back (segment 2 runs towards -Z) the right-hand side is -X.
    const Route::Projection back = route.project({18.0f, 0.0f, 20.0f});
    EXPECT_EQ(back.segment, 2);
    EXPECT_NEAR(back.lateral, 2.0f, 1e-4f);
}

TEST(RouteProjection, HintKeepsTheCarOnItsOwnStretch) {
    // A hairpin: the way back passes 4 m beside the way out.
    const Route route({{{0, 0, 0}}, {{0, 0, 50}}, {{4, 0, 50}}, {{4, 0, 0}}}, false);
    const Vec3 between{2.2f, 0.0f, 25.0f}; // slightly nearer the way back
    EXPECT_EQ(route.project(between).segment, 2);
    EXPECT_EQ(route.project(between, 0, 0).segment, 0);
}

TEST(RouteCorners, SharperCornersAndLimitsAreSlower) {
    const float grip = 4.0f;
    const Route square = rectangle();
    const Route gentle({{{0, 0, 0}}, {{0, 0, 40}}, {{10, 0, 80}}, {{-30, 0, 60}}}, true);
    const float right = square.cornerSpeed(1, grip);
    const float soft = gentle.cornerSpeed(1, grip);
    EXPECT_GT(soft, right);
    // 90 degrees, legs of 40 and 20: an arc of 10 m radius.
    EXPECT_NEAR(right, std::sqrt(grip * 10.0f) * 3.6f, 0.01f);

    Route limited({{{0, 0, 0}, 15.0f}, {{0, 0, 40}}, {{0, 0, 80}}}, false);
    EXPECT_FLOAT_EQ(limited.cornerSpeed(1, grip), 15.0f);
    EXPECT_EQ(limited.cornerSpeed(2, grip), 0.0f); // the end of an open route is a stop
}

} // namespace
} // namespace tw::kits
