/*
 * Puts play, stop and clear controls over a ParticleSimulation. The simulation is stepped on every
 * update, and the playing state and `enableEmission` together only decide whether that step emits,
 * so particles already out finish their lives after a stop.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"

#include <functional>

namespace tw {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("enableEmission", &ParticleSystem::enableEmission)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSize", &ParticleSystem::startSize)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("spread", &ParticleSystem::spread)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::awake() {
    // Seeded from where it sits, so runs repeat without drawing on the game's random numbers.
    simulation_ = render::ParticleSimulation(std::hash<std::string>{}(object().path()));
    // Made as the scene (or the pool) makes the object, not when it first plays.
    simulation_.reserve(maxParticles);
}

// Takes the playing state from `playOnAwake` again, so a Play or Stop from an earlier activation
// does not carry over.
void ParticleSystem::onEnable() {
    simulation_.clear();
    playing_ = playOnAwake;
}

// Lifetime, size and speed are fixed on a particle at emission, while `startColor` is read at
// drawing and so recolours particles already out.
render::ParticleSettings ParticleSystem::settings() const {
    render::ParticleSettings s;
    s.rate = emissionRate;
    s.minLifetime = s.maxLifetime = startLifetime;
    s.minSize = s.maxSize = startSize;
    s.speed = startSpeed;
    s.spreadDegrees = spread;
    s.gravity = gravity;
    s.colour = startColor;
    s.maxParticles = maxParticles;
    return s;
}

void ParticleSystem::update() {
    simulation_.step(time().deltaTime(), playing_ && enableEmission, settings(),
                     transform().localToWorld());
}

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

// Leaves the playing state alone, so a playing system goes on emitting at its next updates.
void ParticleSystem::Clear() {
    simulation_.clear();
}

// Works while stopped, but `maxParticles` still holds: with 990 out and a cap of 1000, Emit(20)
// adds 10. A count of zero or less adds none.
void ParticleSystem::Emit(int count) {
    simulation_.burst(count, settings(), transform().localToWorld());
}

void ParticleSystem::appendInstances(std::vector<render::ParticleInstance>& out) const {
    simulation_.appendInstances(settings(), out);
}

} // namespace tw
