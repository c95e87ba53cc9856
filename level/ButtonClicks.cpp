/*
 * Ties one shared click sound to the buttons found at start; a button created later gets no
 * listener here.
 */
#include "level/ButtonClicks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace tw {

void ButtonClicks::describe(TypeBuilder<ButtonClicks>& t) {
    t.field("click", &ButtonClicks::click);
}

void ButtonClicks::start() {
    for (ui::Button* button : engine().findObjectsOfType<ui::Button>(true)) {
        connections_.push_back(button->addListener([this] {
            // Looked up at each press, so an empty `click` just stays silent.
            if (audio::AudioSource* sound = click.get()) {
                sound->play();
            }
        }));
    }
}

} // namespace tw
