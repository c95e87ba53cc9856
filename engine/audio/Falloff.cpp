/*
 * Computes the distance factor for a source's volume; a minimum of 2 heard from 8 gives 0.25.
 */
#include "engine/audio/Falloff.h"

#include <algorithm>
#include <cmath>

namespace tw::audio {

float distanceGain(float distance, float minDistance, float maxDistance) {
    // The floor keeps a zero or negative minimum from silencing the sound everywhere.
    const float near = std::max(minDistance, 1e-3f);
    if (!std::isfinite(distance) || distance > maxDistance) {
        return 0.0f;
    }
    return distance <= near ? 1.0f : near / distance;
}

} // namespace tw::audio
