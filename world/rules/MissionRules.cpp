/*
 * Works out the steps of cargo and boarding missions and of a soldier's walk from values passed
 * in. Nothing is remembered here: the caller keeps the ring fill, the waypoint counter and the
 * completion flags and hands them back on the next step.
 */
#include "world/rules/MissionRules.h"

#include <algorithm>

namespace tw::world::rules {

std::optional<int> cargoAtStart(MConstants::GAME_MODES mode, bool isPickUpLevel,
                                MConstants::GOODS_TYPES goodType) {
    if (mode != MConstants::GAME_MODES::LEVEL || isPickUpLevel) {
        return std::nullopt;
    }
    return static_cast<int>(goodType);
}

float ringFillAfterStep(float fill, float stepSeconds, float rate) {
    // A 0.02 s step at the loading rate of 32 adds about 0.43, so the third step reaches the cap
    // of 1.
    return std::clamp(fill + stepSeconds / kRingFillSeconds * rate, 0.0f, 1.0f);
}

bool zoneCompletes(float fill, bool alreadyCompleted) {
    return fill > kRingCompleteAbove && !alreadyCompleted;
}

std::string missionTextFor(MConstants::GAME_MODES mode, const std::string& levelMission) {
    return mode == MConstants::GAME_MODES::LEVEL ? levelMission : std::string(kFreeModeMission);
}

Vec3 walkDirection(const Vec3& toTarget, float frameSeconds) {
    const float length = glm::length(toTarget);
    // Standing on the waypoint itself: no direction to walk in, only the pull down.
    Vec3 direction = length > 1e-5f ? toTarget / length : Vec3(0.0f);
    // Added after normalising, so the result can be longer than 1: a 0.02 s frame adds -0.4 to Y.
    direction.y += frameSeconds * kWalkGravity;
    return direction;
}

Quat turnTowards(const Quat& current, const Vec3& toTarget, float frameSeconds) {
    const Quat goal = lookRotation(toTarget, kUp);
    // A 0.02 s frame covers a tenth of the way; from 0.2 s on, the turn lands on the goal.
    const float t = std::clamp(frameSeconds * kTurnRate, 0.0f, 1.0f);
    // The shorter way round, then a normalised straight blend.
    const Quat towards = glm::dot(current, goal) < 0.0f ? -goal : goal;
    return glm::normalize(
        Quat(current.w + (towards.w - current.w) * t, current.x + (towards.x - current.x) * t,
             current.y + (towards.y - current.y) * t, current.z + (towards.z - current.z) * t));
}

WalkProgress walkProgress(float squaredDistance, int counter, int waypointCount, bool isComplete) {
    WalkProgress next{counter, isComplete, false};
    if (squaredDistance < kWaypointReached && !isComplete) {
        // With 3 waypoints, reaching index 2 sets isComplete and leaves the counter at 2, so it
        // stays a valid index. Standing still needs a later call, because this one took the first
        // branch.
        if (counter >= waypointCount - 1) {
            next.isComplete = true;
        } else {
            ++next.counter;
        }
    } else if (squaredDistance < kStandStill && isComplete) {
        next.stands = true;
    }
    return next;
}

} // namespace tw::world::rules
