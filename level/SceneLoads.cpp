/*
 * Turns the saved record into engine calls: which level scene to load, and whether the volume goes
 * up again. Without a save controller neither function changes anything; the scene load logs a
 * warning.
 */
#include "level/SceneLoads.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"

#include <string>

namespace tw::level {

void loadLevelScene(Engine& engine) {
    const PlayerDataController* save = PlayerDataController::Instance.get();
    if (save == nullptr) {
        engine.log().warning("no save controller: the level scene is not reloaded");
        return;
    }
    switch (save->playerData.CurrentEnvironment) {
    case 3:
        engine.scenes().load(MConstants::Env_3);
        break;
    case 2:
        engine.scenes().load(MConstants::Env_2);
        break;
    case 1:
        engine.scenes().load(MConstants::Env_1);
        break;
    default:
        break;
    }
}

// With sound off the volume stays where it was, so after a pause it remains 0.
void restoreVolume(Engine& engine) {
    const PlayerDataController* save = PlayerDataController::Instance.get();
    if (save != nullptr && save->playerData.isSoundOn) {
        audio::AudioListener::setVolume(engine, 1.0f);
    }
}

} // namespace tw::level
