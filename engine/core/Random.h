#pragma once

#include <cstdint>
#include <random>

namespace tw {

// The engine's one random number generator; seeded, so a run can be repeated.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [low, high); low when the range is empty.
    int rangeInt(int low, int high);
    // Uniform float in [low, high], both ends included.
    float rangeFloat(float low, float high);
    // Uniform float in [0, 1].
    float value() { return rangeFloat(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

} // namespace tw
