/*
 * Lays out short Chinese and Latin strings with an installed UI font opened at size 32, then
 * checks line counts, glyph rectangles and anchoring. The fixture opens the font before each test,
 * and the wrapping tests derive their rectangle widths from that font's own advances, so the
 * expected breaks hold without fixed pixel widths. Lines are recovered from the glyphs' vertical
 * positions, which means the expected counts leave out spaces.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

using tw::ui::TextAnchor;
using tw::ui::TextBlock;
using tw::ui::TextStyle;
using tw::ui::UiRect;

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        const auto file = tw::ui::findUiFont();
        // A fatal failure in SetUp makes the framework skip the test body, so neither the empty
        // result here nor a null font_ below is ever dereferenced.
        ASSERT_TRUE(file) << "no Chinese UI font installed";
        std::string error;
        font_ = tw::ui::Font::open(*file, 32, error);
        ASSERT_TRUE(font_) << error;
    }

    int advance(char32_t ch) { return font_->glyph(ch).advance; }

    // Glyph counts per line for text laid out from the top left with plain line spacing.
    std::vector<int> glyphsPerLine(const TextBlock& block, const UiRect& rect) {
        std::map<int, int> lines;
        for (const auto& g : block.glyphs) {
            ++lines[static_cast<int>((g.rect.y - rect.y) / font_->lineHeight())];
        }
        std::vector<int> counts;
        // The map iterates by line index, so counts run from top to bottom. A line without glyphs
        // has no entry and leaves no zero in the result.
        for (const auto& [line, count] : lines) {
            counts.push_back(count);
        }
        return counts;
    }

    std::unique_ptr<tw::ui::Font> font_;
};

TEST_F(TextLayoutTest, ChineseTextLandsInsideItsRectangle) {
    const UiRect rect{200, 100, 400, 80};
    const TextBlock block =
        tw::ui::layoutText(*font_, "超时了！", rect, TextStyle{TextAnchor::MiddleCenter});
    ASSERT_EQ(block.glyphs.size(), 4u);
    EXPECT_EQ(block.lines, 1);
    for (const auto& g : block.glyphs) {
        EXPECT_GE(g.rect.x, rect.x);
        EXPECT_LE(g.rect.right(), rect.right());
        EXPECT_GE(g.rect.y, rect.y);
        EXPECT_LE(g.rect.bottom(), rect.bottom());
    }
}

TEST_F(TextLayoutTest, WrapsLatinTextAtSpaces) {
    // Room for "truck" but not for "tank truck".
    int width = 1;
    for (char32_t ch : std::u32string_view(U"truck")) {
        width += advance(ch);
    }
    const UiRect rect{0, 0, static_cast<float>(width), 400};
    const TextBlock block = tw::ui::layoutText(*font_, "tank truck jeep", rect, TextStyle{});
    EXPECT_EQ(block.lines, 3);
    // One word per line. The text has 15 characters, but the two spaces yield no glyphs, which
    // leaves 4 + 5 + 4.
    EXPECT_EQ(glyphsPerLine(block, rect), (std::vector<int>{4, 5, 4}));
    EXPECT_LE(block.width, rect.width);
}

TEST_F(TextLayoutTest, WrapsChineseBetweenCharactersButKeepsClosingPunctuationOnTheLine) {
    // Room for exactly three characters: "！" may not start the second line, so "了" moves
    // down with it.
    const UiRect rect{0, 0, static_cast<float>(advance(U'超') * 3), 400};
    const TextBlock block = tw::ui::layoutText(*font_, "超时了！", rect, TextStyle{});
    // Filling the line by width alone would give 3 and 1, so this result shows the punctuation
    // rule at work.
    EXPECT_EQ(glyphsPerLine(block, rect), (std::vector<int>{2, 2}));
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheLine) {
    const UiRect rect{0, 0, static_cast<float>(advance(U'W') * 3), 400};
    const TextBlock block = tw::ui::layoutText(*font_, "WWWWWWW", rect, TextStyle{});
    // With no space to break at, the word is cut wherever the line is full: 7 letters at 3 per
    // line give 3, 3 and 1.
    EXPECT_EQ(glyphsPerLine(block, rect), (std::vector<int>{3, 3, 1}));
}

TEST_F(TextLayoutTest, NewlinesBreakEvenWithoutWrapping) {
    // Far narrower than either line, so any wrapping would show up as extra lines.
    const UiRect rect{0, 0, 10, 400};
    const TextBlock block =
        tw::ui::layoutText(*font_, "01 : 59\nLAP 2", rect, TextStyle{TextAnchor::UpperLeft, false});
    EXPECT_EQ(block.lines, 2);
    EXPECT_EQ(glyphsPerLine(block, rect), (std::vector<int>{5, 4}));
    EXPECT_GT(block.width, rect.width) << "without wrapping a line runs past the rectangle";
}

// The column and row index the wantX and wantY tables below, which keeps the expected place
// independent of the numeric values of TextAnchor.
struct AnchorCase {
    TextAnchor anchor;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 top, 1 middle, 2 bottom
};

class TextAnchorTest : public TextLayoutTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAnchorTest, PlacesTheBlockAtItsAnchor) {
    const UiRect rect{100, 100, 600, 300};
    const TextBlock block = tw::ui::layoutText(*font_, "Go", rect, TextStyle{GetParam().anchor});
    // Inverted bounds, so the first glyph replaces all four. If no glyph came back they would stay
    // inverted and the position checks would fail.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& g : block.glyphs) {
        left = std::min(left, g.rect.x);
        right = std::max(right, g.rect.right());
        top = std::min(top, g.rect.y);
        bottom = std::max(bottom, g.rect.bottom());
    }
    const float slack = static_cast<float>(font_->lineHeight());
    const float centreX = (left + right) / 2, centreY = (top + bottom) / 2;
    // Wanted centre of the drawn glyphs for each column. If "Go" were 40 wide, these would be 120,
    // 400 and 680 for a rectangle running from 100 to 700.
    const float wantX[] = {rect.x + (right - left) / 2, rect.x + rect.width / 2,
                           rect.right() - (right - left) / 2};
    // Vertically the wanted centre is that of a whole line box, since the letters fill just part
    // of the line height. The half-line tolerance below absorbs the difference.
    const float wantY[] = {rect.y + slack / 2, rect.y + rect.height / 2, rect.bottom() - slack / 2};
    EXPECT_NEAR(centreX, wantX[GetParam().column], slack / 2);
    EXPECT_NEAR(centreY, wantY[GetParam().row], slack / 2);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAnchorTest,
                         testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0},
                                         AnchorCase{TextAnchor::UpperCenter, 1, 0},
                                         AnchorCase{TextAnchor::MiddleRight, 2, 1},
                                         AnchorCase{TextAnchor::MiddleCenter, 1, 1},
                                         AnchorCase{TextAnchor::LowerLeft, 0, 2},
                                         AnchorCase{TextAnchor::LowerRight, 2, 2}));

} // namespace
