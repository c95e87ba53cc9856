#pragma once

namespace tw::audio {

// How loud a 3D sound is at `distance` from the listener: full up to `minDistance`, then
// falling as minDistance / distance (sound pressure halves with each doubling of the
// distance) and silent beyond `maxDistance`.
float distanceGain(float distance, float minDistance, float maxDistance);

} // namespace tw::audio
