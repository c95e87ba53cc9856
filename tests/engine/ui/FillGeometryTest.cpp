/*
 * Checks the polygons that show a partly filled rectangle, for straight and radial fills. Most
 * tests ask for a polygon and measure it: its area is summed as a triangle fan around the first
 * point, and its corners are tested against the rectangle or against the side the fill should stay
 * on. One test also turns the last point back into an angle to see where the sweep stops.
 */
#include "engine/ui/FillGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using tw::ui::FillMethod;
using tw::ui::FillOrigin;
using tw::ui::FillSpec;
using tw::ui::UiPoint;
using tw::ui::UiRect;

// Shoelace formula. The absolute value makes winding order irrelevant, and fewer than three points
// give zero.
float area(const std::vector<UiPoint>& polygon) {
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UiPoint& a = polygon[i];
        // The modulo joins the last point to the first to close the outline.
        const UiPoint& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// Sums the fan's triangles one by one, so a polygon that folds over itself is caught too.
float fanArea(const std::vector<UiPoint>& fan) {
    float sum = 0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty fan.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        sum += area({fan[0], fan[i], fan[i + 1]});
    }
    return sum;
}

// Allows a thousandth of a unit for rounding on the edges.
bool inside(const UiRect& r, const UiPoint& p) {
    return p.x >= r.x - 1e-3f && p.x <= r.right() + 1e-3f && p.y >= r.y - 1e-3f &&
           p.y <= r.bottom() + 1e-3f;
}

struct FillCase {
    const char* name;
    FillSpec fill;
    float expectedShare; // of the rectangle's area
};

class FillShare : public testing::TestWithParam<FillCase> {};

TEST_P(FillShare, CoversTheFilledShareInsideTheRectangle) {
    // Neither at the origin nor square, so a dropped offset or swapped sides would show.
    const UiRect rect{100, 50, 300, 120};
    const auto polygon = tw::ui::fillPolygon(rect, GetParam().fill);
    // The full area is 36000, so a quarter must come to 9000, give or take one square unit.
    EXPECT_NEAR(fanArea(polygon), GetParam().expectedShare * rect.width * rect.height, 1.0f);
    for (const UiPoint& p : polygon) {
        EXPECT_TRUE(inside(rect, p)) << p.x << "," << p.y;
    }
}

// The radial eighth must cover 4500 of 36000, the triangle from the centre to the top middle and a
// top corner. In this wide rectangle a true 45 degree sweep would cover only 1800, so the turn has
// to be scaled with the rectangle's proportions. The last two cases pass amounts outside 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillShare,
    testing::Values(
        FillCase{"horizontal_quarter", {FillMethod::Horizontal, FillOrigin::Left, 0.25f}, 0.25f},
        FillCase{
            "vertical_two_thirds", {FillMethod::Vertical, FillOrigin::Bottom, 2 / 3.f}, 2 / 3.f},
        FillCase{"radial_half", {FillMethod::Radial360, FillOrigin::Top, 0.5f}, 0.5f},
        FillCase{"radial_eighth", {FillMethod::Radial360, FillOrigin::Top, 0.125f}, 0.125f},
        FillCase{"radial_three_quarters_ccw",
                 {FillMethod::Radial360, FillOrigin::Left, 0.75f, false},
                 0.75f},
        FillCase{
            "radial_seven_eighths", {FillMethod::Radial360, FillOrigin::Bottom, 0.875f}, 0.875f},
        FillCase{"over_one_clamps_to_full", {FillMethod::Radial360, FillOrigin::Top, 1.7f}, 1.0f},
        FillCase{
            "below_zero_clamps_to_empty", {FillMethod::Horizontal, FillOrigin::Left, -0.3f}, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FillGeometry, HorizontalFillGrowsFromItsOrigin) {
    // A quarter of 200 is 50, so the fill from the right stays at x 150 or more and the one from
    // the left at 50 or less.
    const UiRect rect{0, 0, 200, 10};
    const auto fromRight =
        tw::ui::fillPolygon(rect, {FillMethod::Horizontal, FillOrigin::Right, 0.25f});
    for (const UiPoint& p : fromRight) {
        EXPECT_GE(p.x, 150.0f);
    }
    const auto fromLeft =
        tw::ui::fillPolygon(rect, {FillMethod::Horizontal, FillOrigin::Left, 0.25f});
    for (const UiPoint& p : fromLeft) {
        EXPECT_LE(p.x, 50.0f);
    }
}

// A clockwise half turn from the top covers the right half of the screen rectangle (y down);
// counter-clockwise covers the left half.
TEST(FillGeometry, RadialDirectionFollowsTheScreen) {
    const UiRect rect{0, 0, 100, 100};
    for (const UiPoint& p :
         tw::ui::fillPolygon(rect, {FillMethod::Radial360, FillOrigin::Top, 0.5f, true})) {
        EXPECT_GE(p.x, 50.0f - 1e-3f);
    }
    for (const UiPoint& p :
         tw::ui::fillPolygon(rect, {FillMethod::Radial360, FillOrigin::Top, 0.5f, false})) {
        EXPECT_LE(p.x, 50.0f + 1e-3f);
    }
}

// The sweep is by angle: its last edge points from the centre at the filled share of a turn.
TEST(FillGeometry, RadialSweepEndsAtTheFilledAngle) {
    // Square, so that the share of the turn and the angle on screen agree.
    const UiRect rect{0, 0, 100, 100};
    for (float amount : {0.05f, 0.3f, 0.6f, 0.99f}) {
        const auto fan =
            tw::ui::fillPolygon(rect, {FillMethod::Radial360, FillOrigin::Top, amount, true});
        ASSERT_GE(fan.size(), 3u);
        // The fan's last point lies on the closing edge of the sweep, so its direction from the
        // centre (50, 50) gives the angle reached.
        const UiPoint end = fan.back();
        // Clockwise from straight up on a y-down screen.
        float turns = std::atan2(end.x - 50.0f, 50.0f - end.y) / (2.0f * 3.14159265f);
        // atan2 turns negative past half a turn: an amount of 0.6 comes out as -0.4 and is brought
        // back to 0.6.
        if (turns < 0) {
            turns += 1.0f;
        }
        EXPECT_NEAR(turns, amount, 1e-4f);
        // Area follows angle only roughly between the eighths. At 0.05 of a turn, 18 degrees, the
        // triangle covers about 0.041 of the square.
        EXPECT_NEAR(fanArea(fan) / (100.0f * 100.0f), amount, 0.07f) << "roughly the share";
    }
}

TEST(FillGeometry, EmptyRectangleFillsNothing) {
    EXPECT_TRUE(tw::ui::fillPolygon(UiRect{0, 0, 0, 50}, {FillMethod::Radial360}).empty());
}

} // namespace
