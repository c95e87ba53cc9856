/*
 * Pure arithmetic that turns garage stats into driving multipliers and runs the nitro tank. The
 * caller keeps the tank and passes it back to stepNitro() each step along with the tuning from
 * nitroTuning().
 */
#include "level/rules/VehicleStats.h"

#include <algorithm>
#include <cmath>

namespace tw::level::rules {

namespace {

// 1.1 to the fifth: what five upgrades make of a stat.
constexpr float kFullyUpgraded = 1.61051f;
constexpr float kWeight = 0.5f;

float scaleOf(float now, float firstRun) {
    if (!std::isfinite(now) || !std::isfinite(firstRun) || firstRun <= 0.0f) {
        return 1.0f;
    }
    // A stat risen from 100 to 120 gives 1.2 here and a scale of 1.1 below.
    const float rise = std::clamp(now / firstRun, 1.0f, kFullyUpgraded);
    return 1.0f + kWeight * (rise - 1.0f);
}

} // namespace

HandlingScale handlingScale(const VehicleStats& now, const VehicleStats& firstRun) {
    return {scaleOf(now.speed, firstRun.speed), scaleOf(now.acceleration, firstRun.acceleration),
            scaleOf(now.control, firstRun.control)};
}

NitroTuning nitroTuning(float n2o, float fullBar) {
    const float share =
        std::isfinite(n2o) && fullBar > 0.0f ? std::clamp(n2o / fullBar, 0.0f, 1.0f) : 0.0f;
    // Half a bar gives a 2.5 s burn, a 12 s refill, 0.7 extra torque and 0.175 extra top speed.
    return {1.0f + 3.0f * share, 12.0f, 0.4f + 0.6f * share, 0.1f + 0.15f * share};
}

NitroTank stepNitro(NitroTank tank, bool pressed, float dt, const NitroTuning& tuning) {
    // The minimum applies to starting only; a burn under way carries on below it, pressed or not.
    if (pressed && tank.fill >= kNitroMinimumFill) {
        tank.burning = true;
    }
    if (tank.burning) {
        // A duration that is not positive empties the tank in one step instead of dividing by
        // zero.
        tank.fill -= tuning.burnSeconds > 0.0f ? dt / tuning.burnSeconds : 1.0f;
        if (tank.fill <= 0.0f) {
            tank = {0.0f, false};
        }
    } else {
        tank.fill += tuning.refillSeconds > 0.0f ? dt / tuning.refillSeconds : 1.0f;
        tank.fill = std::min(tank.fill, 1.0f);
    }
    return tank;
}

} // namespace tw::level::rules
