#pragma once

#include "engine/physics/RaycastWheel.h"
#include "kits/vehicle/Drivetrain.h"
#include "kits/vehicle/HandlingPresets.h"
#include "kits/vehicle/VehicleInputs.h"
#include "kits/vehicle/VehicleTuning.h"

#include <vector>

namespace tw {
class PhysicsBody;
}

namespace tw::kits {

// One wheel as the vehicle uses it.
struct VehicleWheel {
    RaycastWheel* wheel = nullptr;
    bool steer = false;
    bool power = false;
    bool handbrake = false;
};

// What the vehicle reports after a step.
struct VehicleTelemetry {
    float speed = 0.0f;        // km/h, whatever the direction
    float forwardSpeed = 0.0f; // km/h along the nose, negative backwards
    float engineRpm = 0.0f;
    int gear = 0;
    bool reversing = false;
    float throttle = 0.0f; // drive actually asked of the engine, 0..1
    float brake = 0.0f;    // service brake actually applied, 0..1
    float steer = 0.0f;    // smoothed steering, -1..1
    int groundedWheels = 0;
};

// The driving physics of one vehicle on a body with ray-cast wheels: drivetrain, brakes,
// steering that tightens with speed, anti-roll bars, downforce, air drag, the handling
// preset's helpers and, for tracked vehicles, skid steering. Call step() once per physics step
// before the world steps.
class VehicleDynamics {
public:
    VehicleDynamics(PhysicsBody& body, std::vector<VehicleWheel> wheels,
                    const VehicleTuning& tuning);

    // `hold`: keep every wheel braked and the engine idle (the car is being put back).
    const VehicleTelemetry& step(const VehicleInputs& inputs, const HandlingPreset& preset,
                                 float dt, bool hold = false);
    void reset();

    const VehicleTelemetry& telemetry() const { return telemetry_; }
    const std::vector<VehicleWheel>& wheels() const { return wheels_; }
    PhysicsBody& body() const { return *body_; }
    const VehicleTuning& tuning() const { return *tuning_; }
    // Degrees of lock full steering gives at the last step's speed.
    float steerLock() const { return lock_; }
    // From the steered wheels to the others, fore and aft.
    float wheelBase() const { return wheelBase_; }

private:
    struct Axle {
        std::size_t left;
        std::size_t right;
    };
    void findAxles();
    void applyAntiRoll();
    void applyHelpers(const HandlingPreset& preset, float dt);

    PhysicsBody* body_;
    std::vector<VehicleWheel> wheels_;
    std::vector<WheelSettings> baseSettings_;
    std::vector<Axle> axles_;
    const VehicleTuning* tuning_;
    Drivetrain drivetrain_;
    VehicleTelemetry telemetry_;
    float steer_ = 0.0f;
    float lock_ = 0.0f;
    float wheelBase_ = 0.0f;
};

} // namespace tw::kits
