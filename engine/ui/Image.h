#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <array>

namespace tw::ui {

enum class ImageType { Simple, Filled };

constexpr std::array<EnumName<ImageType>, 2> enumNames(ImageType) {
    return {{{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}}};
}
constexpr std::array<EnumName<FillMethod>, 3> enumNames(FillMethod) {
    return {{{FillMethod::Horizontal, "Horizontal"},
             {FillMethod::Vertical, "Vertical"},
             {FillMethod::Radial360, "Radial360"}}};
}
constexpr std::array<EnumName<FillOrigin>, 4> enumNames(FillOrigin) {
    return {{{FillOrigin::Left, "Left"},
             {FillOrigin::Right, "Right"},
             {FillOrigin::Top, "Top"},
             {FillOrigin::Bottom, "Bottom"}}};
}

// A flat colour or a picture (tinted by the colour) in the element's rectangle. A filled image
// shows only the `fillAmount` share of it, swept horizontally, vertically or around its centre:
// progress bars, stat bars and the loading ring.
class Image : public Graphic {
    TW_COMPONENT(Image)
public:
    static void describe(TypeBuilder<Image>& t);

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;

    // Always within 0..1, whatever was set or written in scene data.
    float fillAmount() const;
    void setFillAmount(float amount);

    void draw(UiDrawListBuilder& out, const UiRect& rect, float scale, UiSystem& ui) override;

private:
    Sprite sprite_;
    float fillAmount_ = 1.0f;
};

} // namespace tw::ui
