/*
 * Builds UI frames from a small probe scene and inspects the resulting draw list on the CPU,
 * without a window or a renderer. Shapes are recognised by their red channel: the probe's text
 * colour 0.05 becomes 13 and the ring's 1.0 becomes 255. The tests cover placement at two scales,
 * inactive objects, corner anchors in a wider window, and pictures loaded from an asset folder.
 * The picture tests hide the text so that the ring's batch is the one examined.
 */
#include "UiProbe.h"
#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace {

using tw::ui::UiDrawList;
using tw::ui::UiRect;
namespace probe = tw::ui::probe;

// Scales position and size alike, which fits a window enlarged evenly from its top left corner.
UiRect times(const UiRect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

// The triangles drawn in one colour (red channel), wherever they are in the list.
struct Drawn {
    // Starts inside out, with x at 1e9 and the right edge at -1e9, so the first vertex replaces
    // both. If nothing matches, drawnIn() ends with these same values.
    UiRect bounds{1e9f, 1e9f, -2e9f, -2e9f};
    float area = 0;
    std::size_t triangles = 0;
};

// Looks at the first vertex of each triangle for the colour, so it relies on triangles being of
// one colour.
Drawn drawnIn(const UiDrawList& list, std::uint8_t red) {
    Drawn d;
    float right = -1e9f, bottom = -1e9f;
    for (std::uint32_t i = 0; i + 3 <= list.indices.size(); i += 3) {
        const auto& a = list.vertices[list.indices[i]];
        const auto& b = list.vertices[list.indices[i + 1]];
        const auto& c = list.vertices[list.indices[i + 2]];
        if (a.r != red) {
            continue;
        }
        // The cross product of two edges is twice the area: (0,0), (4,0), (0,3) gives 12 / 2 = 6.
        // The absolute value makes the winding direction irrelevant.
        d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        ++d.triangles;
        for (const auto* v : {&a, &b, &c}) {
            d.bounds.x = std::min(d.bounds.x, v->x);
            d.bounds.y = std::min(d.bounds.y, v->y);
            right = std::max(right, v->x);
            bottom = std::max(bottom, v->y);
        }
    }
    d.bounds.width = right - d.bounds.x;
    d.bounds.height = bottom - d.bounds.y;
    return d;
}

// Touching edges count as inside.
bool within(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

class UiDraw : public testing::TestWithParam<float> {};

// At the reference size and at four times it (a supersized capture), the glyphs of the Chinese
// text lie inside its rectangle, and the half-filled ring covers the right half of its own.
TEST_P(UiDraw, ProbeTextAndRingLandInTheirRectangles) {
    tw::Engine engine;
    probe::addUiProbe(engine);
    const float k = GetParam();
    const UiDrawList& list =
        tw::ui::buildUiFrame(engine, static_cast<int>(1280 * k), static_cast<int>(720 * k));
    // The flat ring follows the text on the same atlas page: one batch, one draw call.
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& page = list.batches[0].image;
    ASSERT_NE(page, nullptr);
    const Drawn text = drawnIn(list, 13);
    // Each glyph is a quad of two triangles. The count also matters for the next check, since the
    // inside-out bounds of an empty result would pass within().
    EXPECT_EQ(text.triangles, 4u * 2u) << "four glyphs";
    EXPECT_TRUE(within(text.bounds, times(probe::kTextRect, k)));
    EXPECT_GT(text.bounds.height, 25.0f * k) << "48-unit glyphs scale with the window";

    const Drawn ring = drawnIn(list, 255);
    const UiRect ringRect = times(probe::kRingRect, k);
    // Half of 200 x 200 is 20000 at scale 1 and 320000 at scale 4; the tolerance grows with the
    // area.
    EXPECT_NEAR(ring.area, ringRect.width * ringRect.height / 2, 1.0f * k * k);
    // The leftmost vertex lies on the ring's centre line, 1040 + 100 = 1140 at scale 1, so nothing
    // is drawn in the unfilled left half.
    EXPECT_NEAR(ring.bounds.x, ringRect.x + ringRect.width / 2, 1e-3f);
    EXPECT_TRUE(within(ring.bounds, ringRect));
    // The ring is drawn after the text, so the last index belongs to it. Its colour (1.0, 0.8,
    // 0.0) gives green 0.8 x 255 = 204.
    const auto& corner = list.vertices[list.indices.back()];
    EXPECT_EQ(corner.g, 204);
    EXPECT_EQ(corner.b, 0);
    // It samples an opaque white texel of the page, so it shows in its own colour.
    const int tx = static_cast<int>(corner.u * page->width);
    // Texture coordinates are fractions of the page, so scaling and truncating gives the texel
    // that contains the point.
    const int ty = static_cast<int>(corner.v * page->height);
    // Must hold before the next lookup, which takes one byte per texel.
    ASSERT_EQ(page->channels, 1) << "coverage pages";
    EXPECT_EQ(page->pixels[static_cast<std::size_t>(ty) * page->width + tx], 255);
}

INSTANTIATE_TEST_SUITE_P(Scales, UiDraw, testing::Values(1.0f, 4.0f));

TEST(UiDrawList, ShowsNothingOfAnInactiveCanvasOrElement) {
    tw::Engine engine;
    auto ui = probe::addUiProbe(engine);
    ui.text->object().setActive(false);
    const auto& ringOnly = tw::ui::buildUiFrame(engine, 1280, 720);
    ASSERT_EQ(ringOnly.batches.size(), 1u);
    EXPECT_EQ(ringOnly.batches[0].image, nullptr) << "with no text before it, a flat batch";
    // Turning off the canvas has to hide its children too: the ring itself is still active here.
    ui.canvas->setActive(false);
    EXPECT_TRUE(tw::ui::buildUiFrame(engine, 1280, 720).batches.empty());
}

TEST(UiDrawList, AWiderWindowKeepsCornerAnchorsOnTheCorners) {
    tw::Engine engine;
    auto ui = probe::addUiProbe(engine);
    auto& rect = *ui.ring->object().getComponent<tw::ui::RectTransform>();
    // Equal anchors keep the size fixed, and (1, 0) is the top right corner because y grows
    // downwards. The pivot moves there too, so the offset is measured from the ring's own top
    // right corner.
    rect.anchorMin = rect.anchorMax = rect.pivot = tw::Vec2(1.0f, 0.0f);
    rect.anchoredPosition = tw::Vec2(-40.0f, 40.0f);
    engine.setScreenSize({2340, 1080}); // 1.5 times the reference height
    tw::ui::buildUiFrame(engine, 2340, 1080);
    // The scale is 1080 / 720 = 1.5, so the offset of 40 becomes 60 and the width of 200 becomes
    // 300. The width ratio, 2340 / 1280, is about 1.83 and must not be used.
    EXPECT_FLOAT_EQ(rect.screenRect().right(), 2340.0f - 60.0f);
    EXPECT_FLOAT_EQ(rect.screenRect().y, 60.0f);
    EXPECT_FLOAT_EQ(rect.screenRect().width, 300.0f);
}

// Provides a folder with one readable picture and one file that has a picture's name but not its
// contents.
class PictureTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "ui");
        // Two RGBA pixels, opaque red and half-transparent green. The 8 passed below is the row
        // length in bytes, 2 pixels of 4 channels.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};
        ASSERT_TRUE(stbi_write_png((folder_ / "ui" / "two.png").c_str(), 2, 1, 4, pixels, 8));
        std::ofstream(folder_ / "ui" / "broken.png") << "not a png";
    }
    // Must be declared before folder_, which is initialised from it; members are initialised in
    // declaration order.
    tw::TempFolder temp_;
    const std::filesystem::path folder_ = temp_.path();
};

TEST_F(PictureTest, AnImageDrawsItsPictureDecodedOnce) {
    tw::EngineConfig config;
    config.assetFolder = folder_;
    tw::Engine engine(config);
    auto ui = probe::addUiProbe(engine);
    ui.text->object().setActive(false);
    ui.ring->setSprite({"ui/two.png"});
    const auto first = tw::ui::buildUiFrame(engine, 1280, 720).batches.at(0).image;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->height, 1);
    // The green pixel keeps 255 beside its alpha of 128, so colours are not multiplied by alpha on
    // loading.
    EXPECT_EQ(first->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));
    // The same image object in the next frame shows that the picture was kept and not decoded
    // again.
    EXPECT_EQ(tw::ui::buildUiFrame(engine, 1280, 720).batches.at(0).image, first);
}

struct BadPicture {
    const char* name;
    const char* logged;
};

// PictureTest takes no parameter, so the parameter interface is added beside it while its SetUp()
// still writes the files.
class BadPictureTest : public PictureTest, public testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, IsLoggedOnceAndDrawsFlat) {
    tw::EngineConfig config;
    // The asset folder is the "ui" folder itself, so "../ui/two.png" leads to a picture that
    // exists and can be read. It is refused for stepping out of the folder, not for being missing.
    config.assetFolder = folder_ / "ui";
    tw::Engine engine(config);
    std::vector<std::string> logged;
    engine.log().setSink([&](tw::LogLevel, std::string_view line) { logged.emplace_back(line); });
    auto ui = probe::addUiProbe(engine);
    ui.text->object().setActive(false);
    ui.ring->setSprite({GetParam().name});
    // Three frames ask for the same bad picture; if the failure were not remembered, there would
    // be three log lines.
    for (int frame = 0; frame < 3; ++frame) {
        const auto& list = tw::ui::buildUiFrame(engine, 1280, 720);
        // A picture that fails to load leaves the ring as a flat shape instead of removing it.
        EXPECT_EQ(list.batches.back().image, nullptr);
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(GetParam().logged), std::string::npos) << logged[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPictureTest,
                         testing::Values(BadPicture{"missing.png", "cannot read"},
                                         BadPicture{"broken.png", "not a picture"},
                                         BadPicture{"../ui/two.png", "outside the assets folder"},
                                         BadPicture{"/etc/hostname", "outside the assets folder"}));

} // namespace
