#pragma once

#include "engine/core/EnginePart.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace tw {
class Engine;
}

namespace tw::kits {

class CarController;
class TouchButtons;

// The vehicle kit's global settings and the game's hooks into it, one per engine so that they
// outlive scene loads: the menus choose the steering input, the level reads it.
class DrivingSettings final : public EnginePart {
public:
    explicit DrivingSettings(Engine&) {}

    // Steering input of the touch controls: tilt, the on-screen steering wheel, or (both off)
    // the left and right buttons.
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;
    // Handling preset, 0 to 5 (see handlingPreset).
    int behaviorType = 0;
    // Raised while a vehicle is being put back: every vehicle holds still and ignores crashes.
    bool resetting = false;

    // The game's tags: triggers that are water, and cargo a vehicle may knock against without a
    // crash. Empty: nothing is.
    std::string waterTag;
    std::string cargoTag;

    // Called when a vehicle drives into a trigger tagged waterTag (once per water volume, until
    // it has left it again). The game decides what that costs.
    std::function<void(CarController&)> onEnteredWater;

    // The on-screen driving controls the player's vehicle reads, set by the controls themselves.
    Handle<TouchButtons> touchButtons;
};

} // namespace tw::kits
