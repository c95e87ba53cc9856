/*
 * Checks two layout calculations with tables of worked cases. The first places an element in its
 * parent from anchors, pivot, size and offset. The second turns a window size into a scale and a
 * canvas size in reference units, starting from 1280 by 720.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace {

using tw::ui::RectLayout;
using tw::ui::UiRect;

struct LayoutCase {
    const char* name;
    RectLayout layout;
    UiRect expected;
};

class ResolveRect : public testing::TestWithParam<LayoutCase> {};

TEST_P(ResolveRect, PlacesTheElementInItsParent) {
    // The parent starts away from the origin, so a result relative to the parent instead of the
    // screen would fail.
    const UiRect parent{100, 50, 400, 200};
    EXPECT_EQ(tw::ui::resolveRect(GetParam().layout, parent), GetParam().expected);
}

// For the bottom right case the anchor is the parent's corner at (500, 250). The offset moves it
// to (490, 245), and a pivot of (1, 1) puts the element's own bottom right corner there, so it
// starts at (410, 215). When the anchors span the parent, the size is added to the span: 400 - 20
// gives 380 and 200 - 10 gives 190.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveRect,
                         testing::Values(LayoutCase{"centred_fixed_size", {}, {250, 100, 100, 100}},
                                         LayoutCase{"stretch_fills_parent",
                                                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                                    {100, 50, 400, 200}},
                                         LayoutCase{
                                             "stretch_with_margins",
                                             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}},
                                             {110, 55, 380, 190}},
                                         LayoutCase{"top_left_corner_pivot_top_left",
                                                    {{0, 0}, {0, 0}, {0, 0}, {80, 30}, {10, 5}},
                                                    {110, 55, 80, 30}},
                                         LayoutCase{"bottom_right_corner_pivot_bottom_right",
                                                    {{1, 1}, {1, 1}, {1, 1}, {80, 30}, {-10, -5}},
                                                    {410, 215, 80, 30}},
                                         LayoutCase{"top_strip",
                                                    {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 0}},
                                                    {100, 50, 400, 40}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The window's size in pixels, with the scale and canvas expected for it.
struct FitCase {
    float width, height;
    float scale;
    UiRect canvas;
};

class FitCanvas : public testing::TestWithParam<FitCase> {};

TEST_P(FitCanvas, ScalesTheReferenceToFitAndGrowsAlongTheLongerSide) {
    const auto fit = tw::ui::fitCanvas(GetParam().width, GetParam().height);
    // Compares with a small rounding tolerance, since scale and canvas come from divisions. Only
    // the canvas size is checked, not its position.
    EXPECT_FLOAT_EQ(fit.scale, GetParam().scale);
    EXPECT_FLOAT_EQ(fit.canvas.width, GetParam().canvas.width);
    EXPECT_FLOAT_EQ(fit.canvas.height, GetParam().canvas.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, FitCanvas,
                         testing::Values(FitCase{1280, 720, 1.0f, {0, 0, 1280, 720}},
                                         FitCase{5120, 2880, 4.0f, {0, 0, 1280, 720}},
                                         FitCase{640, 360, 0.5f, {0, 0, 1280, 720}},
                                         FitCase{2340, 1080, 1.5f, {0, 0, 1560, 720}},
                                         FitCase{1024, 768, 0.8f, {0, 0, 1280, 960}},
                                         FitCase{0, 0, 1.0f, {0, 0, 1280, 720}}));

} // namespace
