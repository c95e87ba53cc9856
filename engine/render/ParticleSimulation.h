#pragma once

#include "engine/render/RenderQueue.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

namespace tw::render {

// How a particle source emits. Ranges pick uniformly per particle; equal ends give one value.
struct ParticleSettings {
    float rate = 10.0f; // particles per second while emitting
    float minLifetime = 1.0f;
    float maxLifetime = 1.0f;
    float minSize = 1.0f;
    float maxSize = 1.0f;
    float speed = 1.0f; // along the source's forward (+Z), spread in a cone
    float spreadDegrees = 25.0f;
    glm::vec3 gravity{0.0f}; // world acceleration, e.g. (0, -9.81, 0) for spray
    glm::vec4 colour{1.0f};  // straight RGBA; alpha fades to nothing over each life
    int maxParticles = 1000;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

// The particles of one source, simulated on the CPU in world space with their own seeded
// random numbers, so a run replays exactly.
class ParticleSimulation {
public:
    explicit ParticleSimulation(std::uint64_t seed = 1) : random_(seed) {}

    // Ages and moves the particles, drops the dead, then emits `rate × dt` new ones (fractions
    // carry over to the next step) when `emitting`.
    void step(float dt, bool emitting, const ParticleSettings& settings,
              const glm::mat4& sourceWorld);
    // Emits `count` particles at once, whether emitting or not.
    void burst(int count, const ParticleSettings& settings, const glm::mat4& sourceWorld);
    void clear();
    // Room for `maxParticles` at once (within reason), so that a running effect allocates nothing.
    void reserve(int maxParticles);

    const std::vector<Particle>& particles() const { return particles_; }
    void appendInstances(const ParticleSettings& settings,
                         std::vector<ParticleInstance>& out) const;

private:
    void emitOne(const ParticleSettings& settings, const glm::mat4& sourceWorld);
    float between(float a, float b);

    std::vector<Particle> particles_;
    std::mt19937_64 random_;
    float owed_ = 0.0f;
};

} // namespace tw::render
