#pragma once

#include "engine/core/Math.h"
#include "kits/vehicle/Drivetrain.h"

#include <cstdint>

namespace tw {
template <class S> class StructFields;
}

namespace tw::kits {

// Everything that makes one vehicle drive differently from another, read from its template.
struct VehicleTuning {
    DrivetrainTuning drivetrain;
    float brakeTorque = 2500.0f;       // N·m per wheel at full brake
    float handbrakeTorque = 5000.0f;   // N·m per hand-braked wheel
    float engineBrakeTorque = 120.0f;  // N·m per powered wheel while coasting
    float steerAngle = 35.0f;          // degrees of lock at low speed
    float highSpeedSteerAngle = 12.0f; // degrees of lock at the top speed
    float steerSpeed = 3.0f;           // full locks per second the wheel can be turned
    float antiRoll = 12000.0f;         // N per unit difference in compression across an axle
    float downforce = 1.0f;            // N per (m/s)²
    float airDrag = 0.6f;              // N per (m/s)²
    float handbrakeGrip = 0.5f;        // sideways grip of hand-braked wheels while it is pulled
    // Tracks: steer by driving one side harder than the other, with a turning torque on the
    // hull that stands for the tracks sliding sideways.
    bool skidSteer = false;
    float skidSteerTorque = 0.0f; // N·m per wheel, added on the outer side and taken off the inner
    float turnTorque = 0.0f;      // N·m about the hull's up axis at full steer
    float maxTurnRate = 60.0f;    // degrees per second the hull may turn on its own
    // Where the body's mass sits, in the vehicle's own frame; low keeps it on its wheels.
    Vec3 centreOfMass{0.0f, 0.3f, 0.0f};

    static void describe(StructFields<VehicleTuning>& f);
};

// Every value of the tuning folded into one number: a vehicle whose number differs drives
// differently, so a recorded run of it would not play the same.
std::uint64_t tuningFingerprint(const VehicleTuning& tuning);

} // namespace tw::kits
