#pragma once

#include "engine/ui/FontFinder.h"
#include "engine/ui/GlyphAtlas.h"

#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace tw::ui {

// One rasterised character: where its bitmap sits relative to the pen (x) and the line's top
// (y), and how far the pen moves on. Blank characters such as spaces have no slot.
struct Glyph {
    std::optional<AtlasSlot> slot;
    int offsetX = 0, offsetY = 0;
    int advance = 0;
};

// A font face at one pixel size, rasterised by SDL_ttf on demand into its own glyph atlas.
class Font {
public:
    // Nothing, with the reason in `error`, when the file cannot be opened as a font.
    static std::unique_ptr<Font> open(const FontFile& file, int pixelSize, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool hasGlyph(char32_t ch) const;
    // Rasterises the character the first time it is asked for; characters the face lacks are
    // drawn as its missing-glyph box.
    const Glyph& glyph(char32_t ch);

    int pixelSize() const { return pixelSize_; }
    int lineHeight() const { return lineHeight_; }
    int ascent() const { return ascent_; }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    Font(TTF_Font* font, int pixelSize);

    TTF_Font* font_;
    int pixelSize_;
    int lineHeight_ = 0;
    int ascent_ = 0;
    GlyphAtlas atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace tw::ui
