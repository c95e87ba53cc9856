#pragma once

namespace tw::level::rules {

// A garage vehicle's four stats as the record holds them.
struct VehicleStats {
    float speed = 0.0f;
    float acceleration = 0.0f;
    float control = 0.0f;
    float n2o = 0.0f;
};

// How the stats change a vehicle's own tuning as it is driven. A stat at its first-run value
// leaves the tuning as the template has it, so every level plays as it was built for a vehicle
// that was never upgraded.
struct HandlingScale {
    float topSpeed = 1.0f; // × the drivetrain's top-speed limit
    float torque = 1.0f;   // × every point of the torque curve
    float steering = 1.0f; // × how fast the steering turns to full lock

    bool operator==(const HandlingScale&) const = default;
};

// Each stat counts by how far it has risen above its first-run value, at half weight: five
// upgrades (×1.61) give 1.305. A stat below its first-run value, a first-run value that is not
// positive, or a number that is not finite counts as not upgraded; a stat past five upgrades
// counts as five.
HandlingScale handlingScale(const VehicleStats& now, const VehicleStats& firstRun);

// What a burn of N2O does, shaped by the N2O stat (its share of the garage's full bar).
struct NitroTuning {
    float burnSeconds = 0.0f;   // a full tank lasts this long
    float refillSeconds = 0.0f; // an empty tank is full again after this long
    float torqueGain = 0.0f;    // torque curve × (1 + gain) while it burns
    float topSpeedGain = 0.0f;  // top-speed limit × (1 + gain) while it burns

    bool operator==(const NitroTuning&) const = default;
};

// `fullBar` is the garage's N2O bar (100). More N2O burns longer and pushes harder.
NitroTuning nitroTuning(float n2o, float fullBar);

// The tank: how full it is (0..1) and whether it is burning.
struct NitroTank {
    float fill = 1.0f;
    bool burning = false;

    bool operator==(const NitroTank&) const = default;
};

// A press below this fill does nothing, so a boost is never a blip.
inline constexpr float kNitroMinimumFill = 0.25f;

// One step of `dt` seconds: a press starts a burn, which drains the tank to empty and ends
// there; a tank that is not burning refills.
NitroTank stepNitro(NitroTank tank, bool pressed, float dt, const NitroTuning& tuning);

} // namespace tw::level::rules
