/*
 * Turns a label into textured quads: the font is fetched for the window's scale, layoutText places
 * the glyphs, and each placed glyph becomes one quad cut from its atlas page.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace tw::ui {

void Text::describe(TypeBuilder<Text>& t) {
    describeGraphic(t);
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .method("setText", &Text::setText);
}

void Text::draw(UiDrawListBuilder& out, const UiRect& rect, float scale, UiSystem& ui) {
    if (text.empty() || fontSize <= 0) {
        return;
    }
    // The scale goes into the font size, so glyphs are not stretched afterwards: fontSize 14 at
    // scale 1.5 asks for 21 pixels.
    Font* font = ui.font(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    if (font == nullptr) {
        return;
    }
    const TextBlock block = layoutText(*font, text, rect, TextStyle{alignment, wrap, lineSpacing});
    const UiColor colour = toUiColor(drawColor());
    for (const PlacedGlyph& glyph : block.glyphs) {
        const auto& page = *glyph.slot.page;
        const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
        // Told before the quad is added, so a flat shape that follows can join this page's batch.
        // Dividing by the page size gives 0..1 coordinates.
        out.knowSolidTexel(glyph.slot.page, GlyphAtlas::kSolidTexel / w,
                           GlyphAtlas::kSolidTexel / h);
        out.quad(glyph.rect,
                 {static_cast<float>(glyph.slot.x) / w, static_cast<float>(glyph.slot.y) / h,
                  static_cast<float>(glyph.slot.x + glyph.slot.width) / w,
                  static_cast<float>(glyph.slot.y + glyph.slot.height) / h},
                 colour, glyph.slot.page);
    }
}

} // namespace tw::ui
