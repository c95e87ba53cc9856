/*
 * Multiplies the force by a distance falloff and a direction away from the lowered centre.
 */
#include "engine/physics/ExplosionPush.h"

#include <algorithm>

namespace tw {

Vec3 explosionPush(float force, const Vec3& centre, float radius, float upwardsModifier,
                   const Vec3& bodyCentre) {
    float strength = 1.0f;
    if (radius > 0.0f) {
        // Uses the true centre: radius 10 at distance 4 gives 0.6.
        strength = std::max(0.0f, 1.0f - glm::length(bodyCentre - centre) / radius);
    }
    if (strength == 0.0f) {
        return Vec3(0.0f);
    }
    const Vec3 away = bodyCentre - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // Avoids dividing by a length near zero.
    const Vec3 direction = length > 1e-6f ? away / length : Vec3(0.0f, 1.0f, 0.0f);
    return direction * (force * strength);
}

} // namespace tw
