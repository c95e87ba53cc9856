#pragma once

#include "engine/core/Component.h"

namespace tw::audio {

// Where 3D sounds are heard from (usually on the main camera); the first active one counts.
// The global volume over all sounds lives here as in the game's code: volume(engine) and
// setVolume(engine, v), clamped to 0..1.
class AudioListener : public Component {
    TW_COMPONENT(AudioListener)
public:
    static float volume(Engine& engine);
    static void setVolume(Engine& engine, float volume);
};

} // namespace tw::audio
