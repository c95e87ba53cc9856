#pragma once

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiRect.h"

#include <string_view>
#include <vector>

namespace tw::ui {

class Font;

// Where the block of lines sits in its rectangle, and how each line aligns.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;         // break lines that would overflow the rectangle's width
    float lineSpacing = 1.0f; // multiple of the font's line height
};

struct PlacedGlyph {
    UiRect rect; // window pixels
    AtlasSlot slot;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, height = 0; // of the laid-out lines, whatever the rectangle
    int lines = 0;
};

// Lays out UTF-8 text with the font inside `rect`. Lines break at '\n', and when wrapping, at
// spaces or between East Asian characters (which need no spaces); a word longer than the width
// breaks where it overflows. Text that does not fit spills out of the rectangle rather than
// vanish, as a label that is a little too small should still be readable.
TextBlock layoutText(Font& font, std::string_view text, const UiRect& rect, const TextStyle& style);

} // namespace tw::ui
