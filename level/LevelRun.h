#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tw {
class Engine;
}

namespace tw::level {

// Presses the mission panel's start button of the loaded level scene in the next frame update,
// after the scene's own start-up (which would otherwise hold the run again). False when the
// scene has no start sequence.
bool pressStart(Engine& engine);

// Has the level played by the autopilot: it presses start itself and drives the level's
// vehicle along its route. False when the scene has no level set-up.
bool enableAutopilot(Engine& engine);

struct RunResult {
    bool resultShown = false; // the result screen has opened
    bool won = false;         // the outcome it showed
    std::string reason;       // the loss reason it showed; empty on a win
};

// What the result screen showed.
RunResult readRunResult(Engine& engine);

// Puts the player's vehicle at rest at `position` (on the ground below it with `onGround`, its Y
// then ignored), facing `yawDegrees` (world +Z is 0, clockwise seen from above) or keeping its
// heading. The jump passes no checkpoint on the way. False when there is no player vehicle, or
// no ground below the point.
bool teleportPlayer(Engine& engine, const Vec3& position, bool onGround,
                    std::optional<float> yawDegrees);

// The player's vehicle's tuning and mass folded into one number (kits::tuningFingerprint);
// nothing while the scene has no player vehicle.
std::optional<std::uint64_t> playerVehicleTuning(Engine& engine);

// Metres the player's vehicle has travelled since the level scene loaded, resets left out.
double distanceTravelled(Engine& engine);
// km/h of the player's vehicle now; 0 without one.
double vehicleSpeed(Engine& engine);

} // namespace tw::level
