#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <array>
#include <string>

namespace tw::ui {

constexpr std::array<EnumName<TextAnchor>, 9> enumNames(TextAnchor) {
    return {{{TextAnchor::UpperLeft, "UpperLeft"},
             {TextAnchor::UpperCenter, "UpperCenter"},
             {TextAnchor::UpperRight, "UpperRight"},
             {TextAnchor::MiddleLeft, "MiddleLeft"},
             {TextAnchor::MiddleCenter, "MiddleCenter"},
             {TextAnchor::MiddleRight, "MiddleRight"},
             {TextAnchor::LowerLeft, "LowerLeft"},
             {TextAnchor::LowerCenter, "LowerCenter"},
             {TextAnchor::LowerRight, "LowerRight"}}};
}

// A text label in UTF-8 (Chinese included), drawn with the UI font at `fontSize` reference
// pixels, so it scales with the window like everything else on the canvas.
class Text : public Graphic {
    TW_COMPONENT(Text)
public:
    static void describe(TypeBuilder<Text>& t);

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void setText(std::string value) { text = std::move(value); }

    void draw(UiDrawListBuilder& out, const UiRect& rect, float scale, UiSystem& ui) override;
};

} // namespace tw::ui
