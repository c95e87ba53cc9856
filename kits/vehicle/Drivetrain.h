#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tw {
template <class S> class StructFields;
}

namespace tw::kits {

// Engine torque against engine speed: (rpm, N·m) points joined by straight lines, flat beyond
// the first and last point. Points must be in rising rpm order.
float torqueAt(const std::vector<Vec2>& curve, float rpm);

struct DrivetrainTuning {
    float maxSpeed = 120.0f;       // km/h, forwards
    float maxReverseSpeed = 30.0f; // km/h
    float idleRpm = 800.0f;
    float maxRpm = 6000.0f;
    float shiftUpRpm = 5000.0f;
    float shiftDownRpm = 2400.0f;
    float shiftTime = 0.25f; // seconds without drive while the gearbox changes
    std::vector<float> gearRatios{3.6f, 2.3f, 1.6f, 1.2f, 0.95f};
    float reverseRatio = 3.4f;
    float finalDrive = 3.7f;
    float efficiency = 0.85f;
    std::vector<Vec2> torqueCurve{{800.0f, 260.0f}, {3000.0f, 420.0f}, {6000.0f, 300.0f}};
    // Below this speed (km/h) holding the brake pedal alone selects reverse.
    float reverseEngageSpeed = 3.0f;

    static void describe(StructFields<DrivetrainTuning>& f);
};

// The driver's pedals turned into drive and brake: the automatic gearbox, reverse selected by
// holding the brake at a standstill (the pedals then swap roles), and the top-speed limiter.
class Drivetrain {
public:
    struct Output {
        float driveTorque = 0.0f; // at the wheels in total, N·m, negative backwards
        float brake = 0.0f;       // service brake 0..1
        float engineRpm = 0.0f;
        int gear = 0; // forward gear index, meaningless while reversing
        bool reversing = false;
        bool shifting = false;
    };

    explicit Drivetrain(const DrivetrainTuning& tuning) : tuning_(&tuning) {}

    // `forwardSpeed` is signed km/h along the vehicle's nose; `wheelRpm` the mean signed rpm of
    // the powered wheels.
    Output update(float throttle, float brakePedal, float forwardSpeed, float wheelRpm, float dt);
    void reset();

    int gear() const { return gear_; }
    bool reversing() const { return reversing_; }

private:
    float gearRatio(int gear) const;

    const DrivetrainTuning* tuning_;
    int gear_ = 0;
    int targetGear_ = 0;
    float shiftTimer_ = 0.0f;
    bool reversing_ = false;
};

} // namespace tw::kits
