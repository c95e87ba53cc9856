/*
 * Passes the static volume calls on to the engine's AudioSystem, so no listener object is needed
 * or changed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace tw::audio {

float AudioListener::volume(Engine& engine) {
    return engine.part<AudioSystem>().volume();
}

void AudioListener::setVolume(Engine& engine, float volume) {
    engine.part<AudioSystem>().setVolume(volume);
}

} // namespace tw::audio
