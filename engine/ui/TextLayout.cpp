/*
 * Lays out text in two passes: breakLines splits the decoded characters into index ranges with
 * their widths, then layoutText measures the block, aligns it in the rectangle and walks the
 * ranges again to place glyphs. Both passes skip '\r' and add up the same advances, so a change to
 * how one measures must be made in the other, or centred and right-aligned lines will drift.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tw::ui {

namespace {

bool isSpace(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == 0x3000;
}

// Ideographs, kana, hangul and full-width forms: a line may break on either side of them.
bool isEastAsian(char32_t ch) {
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF);
}

// Punctuation that must not start a line.
bool isClosing(char32_t ch) {
    static constexpr std::u32string_view closing = U"，。！？；：、）》」』】,.!?;:)";
    return closing.find(ch) != std::u32string_view::npos;
}

// A half-open range of character indices and the sum of its advances in pixels. The space or '\n'
// the line broke at is left out of both.
struct Line {
    std::size_t begin = 0, end = 0;
    int width = 0;
};

// Returns at least one line, even for empty text, which layoutText relies on when it subtracts one
// from the unsigned line count.
std::vector<Line> breakLines(Font& font, const std::u32string& codes, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t lineStart = 0;
    int width = 0;
    // The last place the current line may break: it ends before `breakEnd` and the next one
    // begins at `breakNext`, which lies `breakNextWidth` pixels into the current line.
    bool canBreak = false;
    std::size_t breakEnd = 0, breakNext = 0;
    int breakEndWidth = 0, breakNextWidth = 0;

    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t ch = codes[i];
        if (ch == U'\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            canBreak = false;
            continue;
        }
        if (ch == U'\r') {
            continue;
        }
        const int advance = font.glyph(ch).advance;
        // A character that begins a line is taken even when it is too wide; otherwise it would
        // leave an empty line before it.
        if (wrap && i > lineStart && static_cast<float>(width + advance) > maxWidth) {
            // A space that overflows is used up by the break, so the next line does not begin with
            // it.
            if (isSpace(ch)) {
                lines.push_back({lineStart, i, width});
                lineStart = i + 1;
                width = 0;
                canBreak = false;
                continue;
            }
            if (canBreak) {
                lines.push_back({lineStart, breakEnd, breakEndWidth});
                lineStart = breakNext;
                // What follows the break is already measured and carries over. With advances of 10
                // and a width of 50, "ab cdef" overflows at 'e': the line "ab" is 20 wide, and
                // "cd" starts the next one with 50 - 30 = 20.
                width -= breakNextWidth;
            } else {
                lines.push_back({lineStart, i, width});
                lineStart = i;
                width = 0;
            }
            canBreak = false;
        }
        if (isSpace(ch)) {
            canBreak = true;
            breakEnd = i;
            breakEndWidth = width;
            breakNext = i + 1;
            breakNextWidth = width + advance;
        } else if (isEastAsian(ch) && i > lineStart && !isClosing(ch)) {
            canBreak = true;
            // Nothing is dropped at this kind of break, so the end and the next start coincide; at
            // a space they lie one character apart.
            breakEnd = breakNext = i;
            breakEndWidth = breakNextWidth = width;
        }
        width += advance;
    }
    lines.push_back({lineStart, codes.size(), width});
    return lines;
}

} // namespace

TextBlock layoutText(Font& font, std::string_view text, const UiRect& rect,
                     const TextStyle& style) {
    const std::u32string codes = decodeUtf8(text);
    // Without a width to fit, wrapping would put each visible character on a line of its own.
    const bool wrap = style.wrap && rect.width > 0;
    const std::vector<Line> lines = breakLines(font, codes, rect.width, wrap);

    TextBlock block;
    block.lines = static_cast<int>(lines.size());
    const float step = static_cast<float>(font.lineHeight()) * style.lineSpacing;
    // Spacing counts between lines only, and the last adds a plain line height: three lines of
    // height 20 at spacing 1.5 take 30 * 2 + 20 = 80.
    block.height =
        step * static_cast<float>(lines.size() - 1) + static_cast<float>(font.lineHeight());
    for (const Line& line : lines) {
        block.width = std::max(block.width, static_cast<float>(line.width));
    }

    // TextAnchor lists its values row by row, three to a row, so MiddleRight (5) gives column 2
    // and row 1. Reordering the enum breaks this.
    const int column = static_cast<int>(style.anchor) % 3;
    const int row = static_cast<int>(style.anchor) / 3;
    float top = rect.y;
    if (row == 1) {
        top = rect.y + (rect.height - block.height) * 0.5f;
    } else if (row == 2) {
        top = rect.bottom() - block.height;
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float left = rect.x;
        if (column == 1) {
            left = rect.x + (rect.width - static_cast<float>(line.width)) * 0.5f;
        } else if (column == 2) {
            left = rect.right() - static_cast<float>(line.width);
        }
        // Whole pixels keep glyph bitmaps sharp.
        const float lineTop = std::round(top + step * static_cast<float>(n));
        float pen = std::round(left);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (codes[i] == U'\r') {
                continue;
            }
            const Glyph& glyph = font.glyph(codes[i]);
            // A glyph without a bitmap still moves the pen below.
            if (glyph.slot) {
                block.glyphs.push_back({UiRect{pen + static_cast<float>(glyph.offsetX),
                                               lineTop + static_cast<float>(glyph.offsetY),
                                               static_cast<float>(glyph.slot->width),
                                               static_cast<float>(glyph.slot->height)},
                                        *glyph.slot});
            }
            pen += static_cast<float>(glyph.advance);
        }
    }
    return block;
}

} // namespace tw::ui
