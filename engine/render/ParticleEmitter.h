#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSimulation.h"

namespace tw {

// The simple emitter: while `emit` is on it sends out between `minEmission` and
// `maxEmission` particles a second, each between `minSize` and `maxSize` across and living
// `minEnergy` to `maxEnergy` seconds. Game code changes the sizes as it goes (spray that grows
// with speed).
class ParticleEmitter : public Component {
    TW_COMPONENT(ParticleEmitter)
public:
    static void describe(TypeBuilder<ParticleEmitter>& t);

    bool emit = true;
    float minSize = 0.1f;
    float maxSize = 0.5f;
    float minEnergy = 0.5f;
    float maxEnergy = 1.0f;
    float minEmission = 20.0f;
    float maxEmission = 40.0f;
    float speed = 2.0f;
    float spread = 30.0f;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    Color color{1.0f, 1.0f, 1.0f, 0.8f};
    int maxParticles = 500;

    std::size_t particleCount() const { return simulation_.particles().size(); }
    void ClearParticles() { simulation_.clear(); }
    void appendInstances(std::vector<render::ParticleInstance>& out) const;

protected:
    void awake() override;
    void onEnable() override { simulation_.clear(); }
    void update() override;

private:
    render::ParticleSettings settings() const;

    render::ParticleSimulation simulation_;
};

} // namespace tw
