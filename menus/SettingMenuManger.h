#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace tw {

namespace ui {
class Image;
class Toggle;
} // namespace ui

// The settings pop-up: the sound switch and the steering choice (touch buttons, tilt, steering
// wheel), both kept in the player record and applied to the audio and the driving kit, and the
// graphics quality and render scale, kept in the data folder's settings file and applied to
// the renderer. Each row is a scene object of the pop-up; more rows need only scene data and
// their handlers.
class SettingMenuManger : public Component {
    TW_COMPONENT(SettingMenuManger)
public:
    static void describe(TypeBuilder<SettingMenuManger>& t);

    Handle<ui::Image> Tilt;
    Handle<ui::Image> Steering;
    Handle<ui::Image> buttons;
    // Entry 0 is an option's look when not chosen, entry 1 when chosen.
    std::vector<ui::Sprite> TiltSprite;
    std::vector<ui::Sprite> SteeringSprite;
    std::vector<ui::Sprite> buttonsSprite;
    Handle<ui::Toggle> toggleSound;
    // The quality options low, medium, high and the render scale options 50, 75, 100 %, with
    // their plain (0) and chosen (1) looks.
    std::vector<Handle<ui::Image>> qualityOptions;
    std::vector<Handle<ui::Image>> scaleOptions;
    std::vector<ui::Sprite> optionSprite;

    // 0 touch buttons, 1 tilt, 2 steering wheel; any other value only saves.
    void ChangeController(int index);
    void ToggleSound();
    // 0 low, 1 medium, 2 high, each with its own render scale; any other value changes nothing.
    void ChangeQuality(int index);
    // The 3D view's size in percent of the window, kept within 50 to 100.
    void ChangeRenderScale(int percent);

protected:
    void onEnable() override;

private:
    void showGraphics();
};

} // namespace tw
