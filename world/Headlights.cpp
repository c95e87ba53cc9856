/*
 * Sets the beams once at start from the palette that LevelLook has applied; without a look or a
 * palette they are switched off.
 */
#include "world/Headlights.h"

#include "world/LevelLook.h"

namespace tw {

void Headlights::describe(TypeBuilder<Headlights>& t) {
    t.field("beams", &Headlights::beams);
}

void Headlights::start() {
    const LevelLook* look = LevelLook::instance.get();
    const bool on = look != nullptr && look->applied() != nullptr && look->applied()->headlights;
    for (const Handle<SceneObject>& beam : beams) {
        if (beam) {
            beam->setActive(on);
        }
    }
}

} // namespace tw
