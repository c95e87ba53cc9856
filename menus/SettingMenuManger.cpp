/*
 * Applies each setting as soon as it is changed and then stores it: steering and sound in the live
 * player record, quality and render scale through the graphics settings file. Enabling the pop-up
 * paints the current state. The steering row is painted by the same handler that serves a press,
 * so opening also goes through that handler's save and event.
 */
#include "menus/SettingMenuManger.h"

#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "menus/GraphicsSettingsFile.h"
#include "menus/MenuSupport.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"

#include <cmath>

namespace tw {

namespace {

// Gives an option button its plain (0) or chosen (1) look; a look the scene left out keeps the
// picture it has.
void showLook(const Handle<ui::Image>& image, const std::vector<ui::Sprite>& looks, bool chosen) {
    const std::size_t look = chosen ? 1 : 0;
    if (image && look < looks.size()) {
        image->setSprite(looks[look]);
    }
}

} // namespace

void SettingMenuManger::describe(TypeBuilder<SettingMenuManger>& t) {
    t.field("Tilt", &SettingMenuManger::Tilt)
        .field("Steering", &SettingMenuManger::Steering)
        .field("buttons", &SettingMenuManger::buttons)
        .field("TiltSprite", &SettingMenuManger::TiltSprite)
        .field("SteeringSprite", &SettingMenuManger::SteeringSprite)
        .field("buttonsSprite", &SettingMenuManger::buttonsSprite)
        .field("toggleSound", &SettingMenuManger::toggleSound)
        .field("qualityOptions", &SettingMenuManger::qualityOptions)
        .field("scaleOptions", &SettingMenuManger::scaleOptions)
        .field("optionSprite", &SettingMenuManger::optionSprite)
        .method("ChangeController", &SettingMenuManger::ChangeController)
        .method("ToggleSound", &SettingMenuManger::ToggleSound)
        .method("ChangeQuality", &SettingMenuManger::ChangeQuality)
        .method("ChangeRenderScale", &SettingMenuManger::ChangeRenderScale);
}

void SettingMenuManger::onEnable() {
    // Comes before the save check because the graphics rows do not depend on the player record.
    showGraphics();
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (save == nullptr) {
        return;
    }
    ChangeController(save->playerData.SelectedControl);
    if (ui::Toggle* toggle = toggleSound.get()) {
        // Showing the stored state is no change of it.
        toggle->setIsOnWithoutNotify(save->playerData.isSoundOn);
    }
}

void SettingMenuManger::ChangeController(int index) {
    // Looks, record and event change only if the steering was accepted, so a refused index leaves
    // the row as it was. For index 1, Tilt takes its chosen look and the other two their plain
    // one.
    if (menus::applySteering(engine(), index)) {
        showLook(Tilt, TiltSprite, index == 1);
        showLook(Steering, SteeringSprite, index == 2);
        showLook(buttons, buttonsSprite, index == 0);
        if (PlayerDataSerializeable* record = menus::liveRecord()) {
            record->SelectedControl = index;
        }
        // The event is optional; without one, nothing is sent.
        if (auto event = analytics::ChangeController(index)) {
            AnalyticsScript::send(std::move(*event));
        }
    }
    menus::saveRecord();
}

void SettingMenuManger::ToggleSound() {
    const ui::Toggle* toggle = toggleSound.get();
    if (toggle == nullptr) {
        return;
    }
    // Reads the toggle's own state, so this handler must run after the toggle has flipped. Sound
    // is switched through the listener's volume, 1 or 0.
    audio::AudioListener::setVolume(engine(), toggle->isOn() ? 1.0f : 0.0f);
    if (PlayerDataSerializeable* record = menus::liveRecord()) {
        record->isSoundOn = toggle->isOn();
    }
    menus::saveRecord();
}

void SettingMenuManger::ChangeQuality(int index) {
    // Tested before the cast, so no value outside the presets reaches choose.
    if (index < 0 || index > static_cast<int>(render::QualityPreset::High)) {
        return;
    }
    engine().part<render::QualitySettings>().choose(static_cast<render::QualityPreset>(index));
    menus::saveGraphicsSettings(engine());
    // A preset brings its own render scale, so both rows need repainting, not just the quality
    // row.
    showGraphics();
}

void SettingMenuManger::ChangeRenderScale(int percent) {
    engine().part<render::QualitySettings>().setRenderScale(static_cast<float>(percent) / 100.0f);
    menus::saveGraphicsSettings(engine());
    // The row is painted from the scale the settings hold, not from the percentage asked for: 75
    // is passed on as 0.75 and then read back.
    showGraphics();
}

void SettingMenuManger::showGraphics() {
    const auto& settings = engine().part<render::QualitySettings>();
    for (std::size_t i = 0; i < qualityOptions.size(); ++i) {
        // An option is matched by position, so qualityOptions must be in the order of the preset
        // values.
        showLook(qualityOptions[i], optionSprite, i == static_cast<std::size_t>(settings.preset()));
    }
    // 50, 75 and 100 %: the option nearest the scale is the one shown chosen.
    const auto nearest =
        static_cast<std::size_t>(std::lround((settings.renderScale() - 0.5f) * 4.0f));
    // A scale of 0.65 gives 0.6, which rounds to 1 and marks the 75 % option; 1.0 gives 2 and
    // marks the third. This relies on the scale not falling below 0.5, and on scaleOptions running
    // from small to large.
    for (std::size_t i = 0; i < scaleOptions.size(); ++i) {
        showLook(scaleOptions[i], optionSprite, i == nearest);
    }
}

} // namespace tw
