/*
 * Keeps the live particles of one source: a step ages, moves and removes them before emitting, a
 * burst adds more directly, and what is left is turned into draw data. Both ways of emitting share
 * one cap and one random generator, so the order of emissions affects the values drawn later.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

namespace tw::render {

// Takes its ends in either order. The distribution leaves out its upper end, so nextafter lets
// `hi` itself be drawn and keeps equal ends from giving an empty interval.
float ParticleSimulation::between(float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(random_);
}

void ParticleSimulation::emitOne(const ParticleSettings& settings, const glm::mat4& sourceWorld) {
    // At the cap the new particle is dropped and no older one is evicted.
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) {
        return;
    }
    // A direction inside the cone around the source's forward axis.
    const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.0f, 180.0f));
    // Drawing the cosine, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis; a spread of 60 degrees draws from 0.5 to 1.
    const float cosTheta = between(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = between(0.0f, 2.0f * std::numbers::pi_v<float>);
    const glm::vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // A w of 0 leaves out the translation, and normalising keeps the source's scale out of the
    // speed.
    glm::vec3 direction = glm::vec3(sourceWorld * glm::vec4(local, 0.0f));
    const float length = glm::length(direction);
    direction = length > 0.0f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);

    Particle p;
    p.position = glm::vec3(sourceWorld[3]);
    p.velocity = direction * settings.speed;
    // The floor keeps the age / lifetime division in appendInstances away from zero.
    p.lifetime = std::max(between(settings.minLifetime, settings.maxLifetime), 0.001f);
    p.size = std::max(between(settings.minSize, settings.maxSize), 0.0f);
    particles_.push_back(p);
}

void ParticleSimulation::step(float dt, bool emitting, const ParticleSettings& settings,
                              const glm::mat4& sourceWorld) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes first, so the move already includes this step's gravity.
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting || settings.rate <= 0.0f) {
        // Switching emission off drops what was owed, so switching on again starts cleanly.
        owed_ = 0.0f;
        return;
    }
    // At 30 a second and steps of 0.02 s, 0.6 is owed and nothing comes out, then 1.2 gives one
    // particle and leaves 0.2. Particles refused at the cap are paid off too, so no backlog builds
    // up.
    owed_ += settings.rate * dt;
    const int count = static_cast<int>(owed_);
    owed_ -= static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        emitOne(settings, sourceWorld);
    }
}

void ParticleSimulation::burst(int count, const ParticleSettings& settings,
                               const glm::mat4& sourceWorld) {
    for (int i = 0; i < count; ++i) {
        emitOne(settings, sourceWorld);
    }
}

void ParticleSimulation::reserve(int maxParticles) {
    constexpr int kMostReserved = 4096;
    // Without the lower clamp a negative cap would become a huge size in the cast.
    particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, kMostReserved)));
}

void ParticleSimulation::clear() {
    particles_.clear();
    owed_ = 0.0f;
}

void ParticleSimulation::appendInstances(const ParticleSettings& settings,
                                         std::vector<ParticleInstance>& out) const {
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const Particle& p : particles_) {
        // An alpha of 0.8 at half its life becomes 0.4, stored as 102.
        const float fade = 1.0f - p.age / p.lifetime;
        out.push_back({p.position,
                       p.size,
                       {channel(settings.colour.r), channel(settings.colour.g),
                        channel(settings.colour.b), channel(settings.colour.a * fade)}});
    }
}

} // namespace tw::render
