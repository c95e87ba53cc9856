#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace tw::level::rules {

// The player's vehicle in one physics step, as the rescue rules see it.
struct VehicleState {
    Vec3 position{0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f}; // the vehicle's own up direction
    bool outOfMap = false;     // beyond the map's border or under its ground
    bool throttleHeld = false;
};

// What the vehicle needs this step.
enum class Rescue {
    None,
    PutBack, // at the last reset point, or at the start
    Right,   // upright where it stands
};

// On its side or its roof rather than on its wheels.
bool lyingOver(const Vec3& up);

// Watches the player's vehicle so that nothing a player does leaves it lost: out of the map or
// under the ground for 1 s, it is put back; lying on its side or roof for 3 s, it is set upright.
// Held at the throttle for 10 s without getting 2 m anywhere, it is stuck and the player is told
// how to get out.
class RescueWatch {
public:
    static constexpr float kOutOfMapSeconds = 1.0f;
    static constexpr float kLyingSeconds = 3.0f;
    static constexpr float kStuckSeconds = 10.0f;
    static constexpr float kStuckMetres = 2.0f;

    Rescue step(const VehicleState& state, float seconds);
    bool stuck() const { return stuck_; }
    // The vehicle was moved on purpose (a reset, a put-back): every watch starts again.
    void restart();

private:
    float outside_ = 0.0f;
    float lying_ = 0.0f;
    std::optional<Vec3> stuckFrom_; // where the stretch without progress began
    float held_ = 0.0f;             // throttle seconds since then
    bool stuck_ = false;
};

} // namespace tw::level::rules
