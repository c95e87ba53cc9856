#pragma once

#include "engine/physics/PhysicsMath.h"

namespace tw {

// The push an explosion gives a body whose centre of mass is at `bodyCentre`: away from the
// explosion's centre lowered by `upwardsModifier` on Y (so bodies are also thrown upwards), at
// full strength at the centre, falling linearly to nothing at `radius`; a radius of 0 or less
// pushes at full strength at any distance. A body exactly at the lowered centre goes straight up.
Vec3 explosionPush(float force, const Vec3& centre, float radius, float upwardsModifier,
                   const Vec3& bodyCentre);

} // namespace tw
