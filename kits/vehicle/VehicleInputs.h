#pragma once

namespace tw::kits {

// What a driver does with a car this step, whoever the driver is.
struct VehicleInputs {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1; held at a standstill it selects reverse
    float steer = 0.0f;     // -1 full left .. 1 full right
    float handbrake = 0.0f; // 0..1
};

} // namespace tw::kits
