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
// wheel), both kept in the player record and applied to the audio and the driving kit. Each
// row is a scene object of the pop-up; more rows need only scene data and their handlers.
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

    // 0 touch buttons, 1 tilt, 2 steering wheel; any other value only saves.
    void ChangeController(int index);
    void ToggleSound();

protected:
    void onEnable() override;
};

} // namespace tw
