/*
 * Moves its object towards a point relative to the target in lateUpdate, then registers the pair
 * with the engine's drawn placements. That registration is renewed on every update with a target,
 * and dropped when the target is gone or the component is disabled.
 */
#include "kits/follow/Follow.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace tw::kits {

void Follow::describe(TypeBuilder<Follow>& t) {
    t.field("target", &Follow::target)
        .field("offset", &Follow::offset)
        .field("offsetInTargetFrame", &Follow::offsetInTargetFrame)
        .field("matchRotation", &Follow::matchRotation)
        .field("smoothing", &Follow::smoothing)
        .method("SetTarget", &Follow::SetTarget);
}

void Follow::lateUpdate() {
    if (!target) {
        engine().drawn().unfollow(object());
        return;
    }
    const Transform& t = target->transform();
    const Vec3 wanted = offsetInTargetFrame ? t.transformPoint(offset) : t.position() + offset;
    Vec3 at = wanted;
    if (smoothing > 0.0f) {
        // Exponential easing makes the result independent of frame rate for a still target: at
        // smoothing 5, a 0.02 s frame covers about 9.5% of the gap, and two such frames cover as
        // much as one of 0.04 s.
        const float share = 1.0f - std::exp(-smoothing * time().deltaTime());
        at = transform().position() + (wanted - transform().position()) * share;
    }
    transform().setPosition(at);
    if (matchRotation) {
        transform().setRotation(t.rotation());
    }
    engine().drawn().follow(object(), *target,
                            offsetInTargetFrame || matchRotation
                                ? DrawnPlacements::Follow::ShiftAndTurn
                                : DrawnPlacements::Follow::Shift);
}

void Follow::onDisable() {
    engine().drawn().unfollow(object());
}

} // namespace tw::kits
