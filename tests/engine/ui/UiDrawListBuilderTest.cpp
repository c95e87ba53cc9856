/*
 * Feeds quads and polygons to a draw list builder and checks the vertices, indices and batches it
 * appends to the list. Every test pairs a fresh list with its own builder, and since batching
 * depends on what was drawn before, the order of the calls is part of what is tested. Pictures are
 * empty images compared by pointer, so no pixels are involved.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <gtest/gtest.h>

namespace {

using tw::ui::UiColor;
using tw::ui::UiDrawList;
using tw::ui::UiDrawListBuilder;
using tw::ui::UiImage;
using tw::ui::UiRect;

TEST(UiDrawListBuilder, StartsABatchOnlyWhenThePictureChanges) {
    UiDrawList list;
    UiDrawListBuilder builder(list);
    auto atlas = std::make_shared<UiImage>();
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, nullptr);
    builder.quad({10, 0, 10, 10}, {}, UiColor{}, nullptr);
    builder.quad({0, 10, 10, 10}, {}, UiColor{}, atlas);
    builder.quad({10, 10, 10, 10}, {}, UiColor{}, atlas);
    builder.quad({20, 20, 10, 10}, {}, UiColor{}, nullptr);
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].image, nullptr);
    EXPECT_EQ(list.batches[1].image, atlas);
    // Two quads of six indices each come before this batch, so it starts at 12 and adds 12 of its
    // own.
    EXPECT_EQ(list.batches[1].firstIndex, 12u);
    EXPECT_EQ(list.batches[1].indexCount, 12u);
    // The last batch has to end exactly where the index list ends: 24 + 6 = 30.
    EXPECT_EQ(list.batches[2].firstIndex + list.batches[2].indexCount, list.indices.size());
    // Indices count from the start of the whole list, not of their batch, so the total vertex
    // count is the bound for each.
    for (std::uint32_t index : list.indices) {
        EXPECT_LT(index, list.vertices.size());
    }
}

TEST(UiDrawListBuilder, FlatShapesJoinABatchWhosePictureHasASolidTexel) {
    UiDrawList list;
    UiDrawListBuilder builder(list);
    auto atlas = std::make_shared<UiImage>();
    auto picture = std::make_shared<UiImage>();
    // Tells the builder where the atlas is solid, so an untextured shape can sample that point and
    // stay in the atlas's batch. Nothing is registered for the other picture, which is why the
    // last quad needs a batch of its own.
    builder.knowSolidTexel(atlas, 0.25f, 0.5f);
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, nullptr); // nothing before it: flat
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, atlas);   // text
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, nullptr); // a panel: joins the text
    const tw::ui::UiPoint fan[] = {{5, 5}, {5, 0}, {10, 0}};
    builder.polygon(fan, {0, 0, 10, 10}, {}, UiColor{}, nullptr); // a ring: joins too
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, picture);         // a picture without one
    builder.quad({0, 0, 10, 10}, {}, UiColor{}, nullptr);         // flat again
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[0].image, nullptr);
    EXPECT_EQ(list.batches[1].image, atlas);
    // Text quad, panel quad and a three-point polygon, which is a single triangle.
    EXPECT_EQ(list.batches[1].indexCount, 6u + 6u + 3u);
    EXPECT_EQ(list.batches[2].image, picture);
    EXPECT_EQ(list.batches[3].image, nullptr);
    // Vertices 0 to 3 are the first flat quad and 4 to 7 the text. The panel takes 8 to 11 and the
    // ring 12 to 14, and these must all point at the registered texel whatever texture rectangle
    // was passed in.
    for (std::size_t v = 8; v < 15; ++v) {
        EXPECT_FLOAT_EQ(list.vertices[v].u, 0.25f);
        EXPECT_FLOAT_EQ(list.vertices[v].v, 0.5f);
    }
}

TEST(UiDrawListBuilder, QuadCarriesRectangleTextureAndColour) {
    UiDrawList list;
    UiDrawListBuilder builder(list);
    builder.quad({5, 6, 20, 10}, {0.25f, 0.5f, 0.75f, 1.0f}, UiColor{1, 0, 0, 0.5f}, nullptr);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Vertex 2 is the corner opposite vertex 0: 5 + 20 = 25 and 6 + 10 = 16. Its u of 0.75 shows
    // that the texture argument holds two corners, not a corner and a size, which would give 0.25
    // + 0.75 = 1.
    EXPECT_FLOAT_EQ(list.vertices[2].x, 25);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 16);
    EXPECT_FLOAT_EQ(list.vertices[2].u, 0.75f);
    EXPECT_FLOAT_EQ(list.vertices[0].v, 0.5f);
    EXPECT_EQ(list.vertices[0].r, 255);
    EXPECT_EQ(list.vertices[0].g, 0);
    // Channels are rounded to bytes, not cut off: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(list.vertices[0].a, 128);
}

TEST(UiDrawListBuilder, SkipsInvisibleShapes) {
    UiDrawList list;
    UiDrawListBuilder builder(list);
    // Three ways to be invisible: no width, zero alpha, and a polygon of two points that encloses
    // no area. None may leave vertices or an empty batch behind.
    builder.quad({0, 0, 0, 10}, {}, UiColor{}, nullptr);
    builder.quad({0, 0, 10, 10}, {}, UiColor{1, 1, 1, 0}, nullptr);
    const tw::ui::UiPoint line[] = {{0, 0}, {1, 1}};
    builder.polygon(line, {0, 0, 10, 10}, {}, UiColor{}, nullptr);
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_TRUE(list.batches.empty());
}

TEST(UiDrawListBuilder, PolygonMapsTextureByPlaceInItsFrame) {
    UiDrawList list;
    UiDrawListBuilder builder(list);
    const tw::ui::UiPoint fan[] = {{50, 50}, {50, 0}, {100, 0}, {100, 100}};
    builder.polygon(fan, {0, 0, 100, 100}, {0, 0, 0.5f, 1}, UiColor{}, nullptr);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Four points form two triangles.
    EXPECT_EQ(list.indices.size(), 6u);
    // The point (50, 50) lies halfway across the 100 by 100 frame. Halfway through the u range 0
    // to 0.5 is 0.25, and halfway through the v range 0 to 1 is 0.5.
    EXPECT_FLOAT_EQ(list.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[3].u, 0.5f);
}

} // namespace
