/*
 * Gives the checkpoints one shared object, found through `instance`, to store the direction target
 * and reset point in and to play the pick sound.
 */
#include "level/CheckPointController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace tw {

void CheckPointController::describe(TypeBuilder<CheckPointController>& t) {
    t.field("targetCheckPoint", &CheckPointController::targetCheckPoint)
        .field("pickAudioSource", &CheckPointController::pickAudioSource)
        .field("resetPoint", &CheckPointController::resetPoint)
        .method("PlayPickSound", &CheckPointController::PlayPickSound)
        .method("setResetPoint", &CheckPointController::setResetPoint);
}

void CheckPointController::awake() {
    // Until this has run, checkpoints find no controller and skip their updates to it.
    instance = this;
}

void CheckPointController::PlayPickSound() {
    if (audio::AudioSource* sound = pickAudioSource.get()) {
        sound->play();
    }
}

void CheckPointController::setResetPoint(SceneObject* point) {
    // Overwrites whatever a passed reset checkpoint stored, and the next one passed overwrites
    // this.
    resetPoint = point;
}

} // namespace tw
