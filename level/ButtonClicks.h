#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <vector>

namespace tw {

namespace audio {
class AudioSource;
}

// Every button of the scene clicks: once the scene is up it listens to each button there, shown
// or not, and plays `click` whenever one is pressed.
class ButtonClicks : public Component {
    TW_COMPONENT(ButtonClicks)
public:
    static void describe(TypeBuilder<ButtonClicks>& t);

    Handle<audio::AudioSource> click;

protected:
    void start() override;

private:
    std::vector<Connection> connections_;
};

} // namespace tw
