/*
 * Hands both audio component types to the type registry in one call.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace tw::audio {

void registerAudioTypes() {
    registerTypes<AudioSource, AudioListener>();
}

} // namespace tw::audio
