/*
 * Copies the followed load's progress to an image and a label on enable and on each update,
 * showing 0 on enable while follow has not supplied a load.
 */
#include "menus/LoadingBar.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tw {

void LoadingBar::describe(TypeBuilder<LoadingBar>& t) {
    t.field("bar", &LoadingBar::bar).field("percent", &LoadingBar::percent);
}

void LoadingBar::onEnable() {
    show(load_ ? load_->progress() : 0.0f);
}

void LoadingBar::update() {
    if (load_) {
        show(load_->progress());
    }
}

// A share of 0.456 fills 0.456 and reads 46%; clamping keeps the label within 0% to 100%.
void LoadingBar::show(float share) {
    shown_ = std::clamp(share, 0.0f, 1.0f);
    if (ui::Image* image = bar.get()) {
        image->setFillAmount(shown_);
    }
    if (ui::Text* label = percent.get()) {
        label->setText(std::to_string(static_cast<int>(std::lround(shown_ * 100.0f))) + "%");
    }
}

} // namespace tw
