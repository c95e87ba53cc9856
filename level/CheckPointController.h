#pragma once

#include "engine/core/Component.h"

namespace tw {

namespace audio {
class AudioSource;
}

// The state of the level's checkpoint chain: where the direction arrow points and where a
// reset puts the vehicle back.
class CheckPointController : public Component {
    TW_COMPONENT(CheckPointController)
public:
    static void describe(TypeBuilder<CheckPointController>& t);

    static inline Handle<CheckPointController> instance;

    // The current direction target.
    Handle<SceneObject> targetCheckPoint;
    Handle<audio::AudioSource> pickAudioSource;
    // None until a reset checkpoint is passed.
    Handle<SceneObject> resetPoint;

    void PlayPickSound();
    void setResetPoint(SceneObject* point);

protected:
    void awake() override;
};

} // namespace tw
