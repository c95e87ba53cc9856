/*
 * Drives a ParticleSimulation from the emitter's public fields. The settings are rebuilt for each
 * step and each draw, so a field changed by game code takes effect at once: colour on particles
 * already out, size and lifetime on those emitted from then on.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"

#include <functional>

namespace tw {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("emit", &ParticleEmitter::emit)
        .field("minSize", &ParticleEmitter::minSize)
        .field("maxSize", &ParticleEmitter::maxSize)
        .field("minEnergy", &ParticleEmitter::minEnergy)
        .field("maxEnergy", &ParticleEmitter::maxEnergy)
        .field("minEmission", &ParticleEmitter::minEmission)
        .field("maxEmission", &ParticleEmitter::maxEmission)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("color", &ParticleEmitter::color)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .method("ClearParticles", &ParticleEmitter::ClearParticles);
}

void ParticleEmitter::awake() {
    // The seed comes from the object's path. The assignment replaces the old simulation along with
    // its storage, so the reserve has to come after it.
    simulation_ = render::ParticleSimulation(std::hash<std::string>{}(object().path()));
    // Made as the scene (or the pool) makes the object, not when it first plays.
    simulation_.reserve(maxParticles);
}

// With the default range of 20 to 40 the rate is a steady 30 a second.
render::ParticleSettings ParticleEmitter::settings() const {
    render::ParticleSettings s;
    // The rate is the middle of the range; the sizes and lives pick per particle.
    s.rate = (minEmission + maxEmission) * 0.5f;
    s.minLifetime = minEnergy;
    s.maxLifetime = maxEnergy;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.speed = speed;
    s.spreadDegrees = spread;
    s.gravity = gravity;
    s.colour = color;
    s.maxParticles = maxParticles;
    return s;
}

void ParticleEmitter::update() {
    // Stepped even while `emit` is off, so particles already out keep moving and ageing.
    simulation_.step(time().deltaTime(), emit, settings(), transform().localToWorld());
}

void ParticleEmitter::appendInstances(std::vector<render::ParticleInstance>& out) const {
    simulation_.appendInstances(settings(), out);
}

} // namespace tw
