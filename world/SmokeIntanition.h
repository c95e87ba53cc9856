#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class ParticleSystem;
class WheelCollider;
namespace audio {
class AudioSource;
}

// A short burst of wheel smoke with a skid sound each time the vehicle is activated: smoke from
// every wheel for 1.2 s, the sound from 0.2 s in, fading out over a second.
class SmokeIntanition : public Component {
    TW_COMPONENT(SmokeIntanition)
public:
    static void describe(TypeBuilder<SmokeIntanition>& t);

    std::vector<Handle<WheelCollider>> allWheelColliders;
    Handle<audio::AudioSource> audioSkidMarks;
    Handle<SceneObject> wheelSmoke; // template with a particle system
    std::vector<Handle<ParticleSystem>> wheelParticles;

    static constexpr float kSoundDelay = 0.2f;
    static constexpr float kSmokeSeconds = 1.2f;

    // One smoke copy per wheel, emission off.
    void SmokeInit();
    void SmokeInstantiateRate();
    void DisableSmoke();
    void disaleSkidSound();

protected:
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

private:
    void setEmission(bool on);
};

} // namespace tw
