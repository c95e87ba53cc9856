/*
 * Moves its object above the target in each late update and points it straight down; without a
 * target it stays put.
 */
#include "kits/minimap/MiniMap.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace tw::kits {

void MiniMap::describe(TypeBuilder<MiniMap>& t) {
    t.field("target", &MiniMap::target)
        .field("height", &MiniMap::height)
        .field("rotateWithTarget", &MiniMap::rotateWithTarget)
        .method("SetTarget", &MiniMap::SetTarget);
}

void MiniMap::lateUpdate() {
    if (!target) {
        return;
    }
    const Transform& t = target->transform();
    float heading = 0.0f;
    if (rotateWithTarget) {
        const Vec3 forward = t.forward();
        // Forward along +Z gives 0 and along +X gives 90 degrees. Without rotateWithTarget the
        // heading stays 0, which keeps +Z at the top.
        heading = std::atan2(forward.x, forward.z);
    }
    // Looking straight down with the target's nose at the top of the view.
    transform().setPositionAndRotation(t.position() + kUp * height,
                                       glm::angleAxis(heading, kUp) *
                                           glm::angleAxis(glm::radians(90.0f), kRight));
}

} // namespace tw::kits
