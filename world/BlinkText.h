#pragma once

#include "engine/core/Component.h"

namespace tw {

namespace ui {
class Image;
class Text;
} // namespace ui

// A label that blinks while enabled: shown 0.3 s, hidden 0.3 s, starting shown each time.
class BlinkText : public Component {
    TW_COMPONENT(BlinkText)
public:
    static void describe(TypeBuilder<BlinkText>& t);

    Handle<ui::Text> flashingText;

    static constexpr float kPhaseSeconds = 0.3f;

    void BlinkTextE();

protected:
    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }
};

// The same for an image.
class BlinkImage : public Component {
    TW_COMPONENT(BlinkImage)
public:
    static void describe(TypeBuilder<BlinkImage>& t);

    Handle<ui::Image> flashingText;

    void BlinkTextE();

protected:
    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }
};

} // namespace tw
