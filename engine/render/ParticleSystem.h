#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSimulation.h"

namespace tw {

// Puffs of smoke, spray or snow. While playing and with emission on, it emits `emissionRate`
// particles a second from its object's position along its forward axis; each lives
// `startLifetime` seconds and fades out. Simulated in world space on game time, headless too.
class ParticleSystem : public Component {
    TW_COMPONENT(ParticleSystem)
public:
    static void describe(TypeBuilder<ParticleSystem>& t);

    bool playOnAwake = true;
    bool enableEmission = true;
    float emissionRate = 10.0f;
    float startLifetime = 1.5f;
    float startSize = 1.0f;
    float startSpeed = 1.0f;
    Color startColor{1.0f};
    Vec3 gravity{0.0f};
    float spread = 25.0f; // degrees around the forward axis
    int maxParticles = 1000;

    void Play();
    // Stops emitting; what is out lives on.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    std::size_t particleCount() const { return simulation_.particles().size(); }

    void appendInstances(std::vector<render::ParticleInstance>& out) const;

protected:
    void awake() override;
    // Activating the object starts afresh, as a pooled effect handed out again expects.
    void onEnable() override;
    void update() override;

private:
    render::ParticleSettings settings() const;

    render::ParticleSimulation simulation_;
    bool playing_ = false;
};

} // namespace tw
