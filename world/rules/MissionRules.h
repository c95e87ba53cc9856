#pragma once

#include "core/MConstants.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::world::rules {

// The rules of the cargo and boarding missions, apart from the components that show them.

// The ring of a zone fills in 1.5 s times this factor per second of physics time: the loading
// ring in under 0.05 s, the boarding ring 6.4 times slower.
inline constexpr float kRingFillSeconds = 1.5f;
inline constexpr float kLoadingFillRate = 32.0f;
inline constexpr float kBoardingFillRate = 5.0f;
// A zone completes once its ring is fuller than this.
inline constexpr float kRingCompleteAbove = 0.99f;
// The loading zone holds the vehicle this long before the hand-over starts.
inline constexpr float kLoadingHandOverDelay = 0.5f;
// A held vehicle keeps its place: position X (2) + position Z (8) + rotation X (16).
inline constexpr int kHeldVehicleConstraints = 26;

// The mission text outside level mode.
inline constexpr std::string_view kFreeModeMission =
    "驾驶军用车辆探索军事基地。避免碰到地雷和士兵！";

// The cargo model (a GOODS_TYPES index) a vehicle shows when a level starts: a delivery level
// starts loaded, a pick-up level and free mode start empty.
std::optional<int> cargoAtStart(MConstants::GAME_MODES mode, bool isPickUpLevel,
                                MConstants::GOODS_TYPES goodType);

// The ring after one physics step of `stepSeconds` inside a zone with fill factor `rate`,
// kept within 0..1 as the ring image keeps it.
float ringFillAfterStep(float fill, float stepSeconds, float rate);

// Whether a zone completes now; it completes once per level load.
bool zoneCompletes(float fill, bool alreadyCompleted);

// The text of the mission panel: the level's own in level mode, the free roam's otherwise.
std::string missionTextFor(MConstants::GAME_MODES mode, const std::string& levelMission);

// A walking soldier's path: the squared distances at which a waypoint counts as reached and at
// which the soldier, past its last waypoint, stands still.
inline constexpr float kWaypointReached = 0.5f;
inline constexpr float kStandStill = 0.1f;
inline constexpr float kWalkSpeed = 1.5f;     // metres per second
inline constexpr float kWalkGravity = -20.0f; // downward pull per second, applied afresh each frame
inline constexpr float kTurnRate = 5.0f;

// The move of one frame towards a waypoint `toTarget` away, before the walking speed is applied:
// the unit direction with a downward pull of this frame.
Vec3 walkDirection(const Vec3& toTarget, float frameSeconds);

// The soldier's heading after turning towards `toTarget` for one frame.
Quat turnTowards(const Quat& current, const Vec3& toTarget, float frameSeconds);

// Where a soldier is on its path after measuring `squaredDistance` to waypoint `counter` of
// `waypointCount`.
struct WalkProgress {
    int counter = 0;
    bool isComplete = false;
    // Past the last waypoint and close enough: the soldier stops walking.
    bool stands = false;
};
WalkProgress walkProgress(float squaredDistance, int counter, int waypointCount, bool isComplete);

} // namespace tw::world::rules
