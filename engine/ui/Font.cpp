/*
 * Opens a font face through SDL_ttf and turns characters into atlas slots as they are asked for.
 * Each Font holds one TTF_Init, taken in open() and given back by the destructor. In glyph() a
 * character is measured, rendered, converted to a known byte layout, cropped to its ink and
 * packed, and the outcome is kept for later calls.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <vector>

namespace tw::ui {

namespace {

// Pages hold a few hundred characters of small text and a couple of dozen of a 4x capture's,
// and stay small enough (4 MiB at most) to upload again whenever a character is added.
int pageSizeFor(int pixelSize) {
    return pixelSize <= 24 ? 512 : 1024;
}

} // namespace

std::unique_ptr<Font> Font::open(const FontFile& file, int pixelSize, std::string& error) {
    if (pixelSize < 1 || pixelSize > 1024) {
        error = "font size out of range: " + std::to_string(pixelSize);
        return nullptr;
    }
    // SDL_ttf counts its initialisations, so each success needs one TTF_Quit: below if the face
    // fails to open, otherwise in the destructor.
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.faceIndex);
    if (!font) {
        error = "cannot open font " + file.path.string() + ": " + TTF_GetError();
        TTF_Quit();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Font>(new Font(font, pixelSize));
}

Font::Font(TTF_Font* font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), atlas_(pageSizeFor(pixelSize)) {
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    lineHeight_ = std::max(TTF_FontLineSkip(font_), 1);
    ascent_ = TTF_FontAscent(font_);
}

Font::~Font() {
    // The face must be closed while the library is still initialised.
    TTF_CloseFont(font_);
    TTF_Quit();
}

bool Font::hasGlyph(char32_t ch) const {
    return TTF_GlyphIsProvided32(font_, ch) != 0;
}

const Glyph& Font::glyph(char32_t ch) {
    // The returned reference stays valid as more characters are added, since an unordered_map does
    // not move its elements when it grows.
    if (auto found = glyphs_.find(ch); found != glyphs_.end()) {
        return found->second;
    }
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, ch, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = advance;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255});
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, so the alpha read below
    // is always byte 3 of a pixel.
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface) {
        // Keep only the inked part of the line-high cell the renderer hands back.
        const int width = surface->w, height = surface->h;
        // The bounds start inside out, so a cell without ink leaves right at -1 and fails the test
        // below; a space thus keeps its advance but gets no slot.
        int left = width, right = -1, top = height, bottom = -1;
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are stepped by pitch, as a surface may pad them beyond width * 4 bytes.
                if (pixels[y * surface->pitch + x * 4 + 3] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right >= left) {
            const int inkWidth = right - left + 1, inkHeight = bottom - top + 1;
            std::vector<std::uint8_t> coverage(static_cast<std::size_t>(inkWidth) * inkHeight);
            for (int y = 0; y < inkHeight; ++y) {
                for (int x = 0; x < inkWidth; ++x) {
                    coverage[static_cast<std::size_t>(y) * inkWidth + x] =
                        pixels[(top + y) * surface->pitch + (left + x) * 4 + 3];
                }
            }
            glyph.slot = atlas_.add(inkWidth, inkHeight, coverage.data());
            // The crop's place in its cell: ink in columns 3 to 7 is 5 wide with an offset of 3.
            glyph.offsetX = left;
            glyph.offsetY = top;
        }
        SDL_FreeSurface(surface);
    }
    // Stored even when rendering failed, so the attempt is not repeated on each request.
    return glyphs_.emplace(ch, glyph).first->second;
}

} // namespace tw::ui
