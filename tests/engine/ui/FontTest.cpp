/*
 * Checks the path from finding an installed font to glyph bitmaps packed in atlas pages. The font
 * tests work on whatever Chinese UI font the machine has, so they bound sizes and ink loosely
 * instead of comparing exact pixels. The GlyphAtlas tests need no font: they add plain bitmaps and
 * inspect the slots and pages that result.
 */
#include "engine/ui/Font.h"

#include "engine/harness/TempFolder.h"
#include "engine/ui/FontFinder.h"
#include "engine/ui/Utf8.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using tw::ui::Font;
using tw::ui::FontFile;

// Returns null after recording a failure, so callers must assert on the result before using it.
// ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
// function that returns one.
std::unique_ptr<Font> openUiFont(int pixelSize) {
    const auto file = tw::ui::findUiFont();
    if (!file) {
        ADD_FAILURE() << "no Chinese UI font installed (scripts/install-deps adds one)";
        return nullptr;
    }
    std::string error;
    auto font = Font::open(*file, pixelSize, error);
    EXPECT_NE(font, nullptr) << error;
    return font;
}

TEST(FontFinder, FindsAnInstalledChineseFont) {
    const auto file = tw::ui::findUiFont();
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
}

TEST(FontFinder, RefusesASampleNoFontCovers) {
    // A private-use code point that no installed font draws.
    EXPECT_FALSE(tw::ui::findFontFor("zh-cn", U"\U0010FFFD"));
}

// Every text the game shows on screen in Chinese must draw with real glyphs.
class ShownText : public testing::TestWithParam<const char*> {};

TEST_P(ShownText, HasAGlyphForEveryCharacter) {
    auto font = openUiFont(32);
    ASSERT_TRUE(font);
    // Decoded first, because a Chinese character takes several bytes in UTF-8 and glyphs are
    // looked up by code point.
    for (char32_t ch : tw::ui::decodeUtf8(GetParam())) {
        EXPECT_TRUE(font->hasGlyph(ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownText,
                         testing::Values("超时了！", "你伤了士兵！", "你错过了配送环节！",
                                         "车撞坏了！",
                                         "驾驶军用车辆探索军事基地。避免碰到地雷和士兵！",
                                         "LEVEL 15  00 : 59  x10000"));

TEST(Font, RasterisesInkedGlyphsIntoTheAtlas) {
    auto font = openUiFont(40);
    ASSERT_TRUE(font);
    const tw::ui::Glyph& glyph = font->glyph(U'超');
    ASSERT_TRUE(glyph.slot);
    EXPECT_GT(glyph.advance, 20);
    EXPECT_GT(glyph.slot->width, 10);
    // The bitmap's bottom edge must stay within one line's height, or it would run into the line
    // below.
    EXPECT_LE(glyph.offsetY + glyph.slot->height, font->lineHeight());
    const tw::ui::UiImage& page = *glyph.slot->page;
    int inked = 0;
    for (int y = 0; y < glyph.slot->height; ++y) {
        for (int x = 0; x < glyph.slot->width; ++x) {
            // Rows are a full page width apart, so the slot's origin is added to both coordinates
            // before indexing.
            const auto at =
                static_cast<std::size_t>(glyph.slot->y + y) * page.width + glyph.slot->x + x;
            // Counts texels above about half coverage, leaving out the faint edges of strokes.
            inked += page.pixels[at] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50);
    // Compares addresses, not contents: the second request has to return the same stored glyph.
    EXPECT_EQ(&font->glyph(U'超'), &glyph) << "a glyph is rasterised once";
}

TEST(Font, SpaceAdvancesWithoutInk) {
    auto font = openUiFont(24);
    ASSERT_TRUE(font);
    const tw::ui::Glyph& space = font->glyph(U' ');
    // Blank characters have no slot, so code that draws glyphs must test it before use and still
    // apply the advance.
    EXPECT_FALSE(space.slot);
    EXPECT_GT(space.advance, 0);
}

TEST(Font, OpenReportsFilesThatAreNoFont) {
    const tw::TempFolder folder;
    const auto path = folder.path() / "not-a-font.ttf";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // font is opened.
    std::ofstream(path) << "this is not a font";
    std::string error;
    EXPECT_EQ(Font::open(FontFile{path, 0}, 20, error), nullptr);
    EXPECT_NE(error.find("cannot open font"), std::string::npos) << error;
}

TEST(Font, OpenRefusesSizesOutOfRange) {
    const auto file = tw::ui::findUiFont();
    ASSERT_TRUE(file);
    std::string error;
    // The file is a found font, so the refusal must come from the size.
    EXPECT_EQ(Font::open(*file, 0, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(GlyphAtlas, PacksWithoutOverlapAndSpillsToANewPage) {
    tw::ui::GlyphAtlas atlas(64);
    const std::vector<std::uint8_t> coverage(20 * 20, 200);
    std::vector<tw::ui::AtlasSlot> slots;
    // Twelve bitmaps of 20 x 20 cover 4800 texels and a 64 x 64 page has 4096, so a second page is
    // needed however well they pack.
    for (int i = 0; i < 12; ++i) {
        auto slot = atlas.add(20, 20, coverage.data());
        ASSERT_TRUE(slot);
        slots.push_back(*slot);
    }
    EXPECT_GE(atlas.pages().size(), 2u);
    for (std::size_t a = 0; a < slots.size(); ++a) {
        // Flat shapes sample a solid block in the page's corner. A glyph has to start at least two
        // texels beyond kSolidTexel on one axis, or it would overwrite that block.
        const bool clearOfSolid = slots[a].x >= tw::ui::GlyphAtlas::kSolidTexel + 2 ||
                                  slots[a].y >= tw::ui::GlyphAtlas::kSolidTexel + 2;
        EXPECT_TRUE(clearOfSolid) << a << " covers the solid block";
        EXPECT_LE(slots[a].x + slots[a].width, 64);
        EXPECT_LE(slots[a].y + slots[a].height, 64);
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
            // Slots on different pages may share coordinates.
            if (slots[a].page != slots[b].page) {
                continue;
            }
            // Two squares are apart if one ends at or before the other's start on either axis; x =
            // 0 and x = 20 touch but do not overlap.
            const bool apart = slots[a].x + 20 <= slots[b].x || slots[b].x + 20 <= slots[a].x ||
                               slots[a].y + 20 <= slots[b].y || slots[b].y + 20 <= slots[a].y;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
    }
    EXPECT_NE(atlas.pages()[0]->id, atlas.pages()[1]->id);
}

TEST(GlyphAtlas, BumpsThePageVersionOnEveryAddAndRefusesOversizedBitmaps) {
    tw::ui::GlyphAtlas atlas(32);
    const std::vector<std::uint8_t> coverage(40 * 40, 255);
    // A bitmap larger than the page gives an empty result; the page is not enlarged for it.
    EXPECT_FALSE(atlas.add(40, 40, coverage.data()));
    ASSERT_TRUE(atlas.add(4, 4, coverage.data()));
    // Copied as a number, so the next add cannot change the value compared against.
    const auto first = atlas.pages()[0]->version;
    ASSERT_TRUE(atlas.add(4, 4, coverage.data()));
    EXPECT_GT(atlas.pages()[0]->version, first);
}

} // namespace
