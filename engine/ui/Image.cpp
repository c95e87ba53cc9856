/*
 * Draws an image element by looking up its picture and emitting either a whole quad or the polygon
 * of its filled part.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {

void Image::describe(TypeBuilder<Image>& t) {
    describeGraphic(t);
    t.field("sprite", &Image::sprite_)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_);
}

float Image::fillAmount() const {
    // Clamped on reading too, because scene data writes the field directly and bypasses the
    // setter. NaN needs its own test: it compares false with both limits, so std::clamp would hand
    // it back.
    return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(UiDrawListBuilder& out, const UiRect& rect, float, UiSystem& ui) {
    std::shared_ptr<const UiImage> picture;
    // Without a sprite name the picture stays null and no lookup is made.
    if (!sprite_.name.empty()) {
        picture = ui.picture(sprite_.name);
    }
    const UiColor colour = toUiColor(drawColor());
    if (type == ImageType::Simple) {
        out.quad(rect, {}, colour, picture);
        return;
    }
    const auto polygon =
        fillPolygon(rect, FillSpec{fillMethod, fillOrigin, fillAmount(), fillClockwise});
    out.polygon(polygon, rect, {}, colour, picture);
}

} // namespace tw::ui
