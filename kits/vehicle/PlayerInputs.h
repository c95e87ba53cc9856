#pragma once

#include "kits/vehicle/VehicleInputs.h"

#include <optional>

namespace tw {
class Input;
}

namespace tw::kits {

class TouchButtons;

// The on-screen driving controls as the player's inputs need them.
struct TouchState {
    // The component runs (enabled on an active object): its buttons count.
    bool running = true;
    // False while the scene holds its controls off (before the start of a run, say).
    bool controlsEnabled = true;
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f; // as reported: full once the run is over
};

TouchState touchState(const TouchButtons& buttons);

// What the player does with the car: keyboard, game controller and the on-screen controls
// together. Without on-screen controls the keyboard and the controller drive alone; while the
// controls are held off or not running, they hold the keyboard and the controller off too.
VehicleInputs readPlayerInputs(const Input& devices, const std::optional<TouchState>& touch);

} // namespace tw::kits
