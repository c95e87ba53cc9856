#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace tw {

class AsyncLoad;
namespace ui {
class Image;
class Text;
} // namespace ui

// The loading pop-up's bar: fills with the progress of the level scene's load and shows it as a
// percentage.
class LoadingBar : public Component {
    TW_COMPONENT(LoadingBar)
public:
    static void describe(TypeBuilder<LoadingBar>& t);

    Handle<ui::Image> bar;
    Handle<ui::Text> percent;

    void follow(std::shared_ptr<const AsyncLoad> load) { load_ = std::move(load); }
    // The share shown now, 0..1.
    float shown() const { return shown_; }

protected:
    void onEnable() override;
    void update() override;

private:
    void show(float share);

    std::shared_ptr<const AsyncLoad> load_;
    float shown_ = 0.0f;
};

} // namespace tw
