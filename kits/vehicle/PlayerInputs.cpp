/*
 * Merges keyboard, gamepad and on-screen controls into one set of driver inputs. The devices are
 * read first, touchState's snapshot is folded in after them, and the steering is limited last.
 * Pedals and hand brake keep the strongest source, while steering adds its sources up.
 */
#include "kits/vehicle/PlayerInputs.h"

#include "engine/core/Input.h"
#include "kits/vehicle/TouchButtons.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

namespace {

// Stick positions closer to the centre than this count as centred.
constexpr float kStickDeadZone = 0.15f;

} // namespace

TouchState touchState(const TouchButtons& buttons) {
    return {buttons.isActiveAndEnabled(), buttons.controlsEnabled(), buttons.gasInput,
            buttons.brakeInput,           buttons.steerInput,        buttons.reportedHandbrake()};
}

VehicleInputs readPlayerInputs(const Input& in, const std::optional<TouchState>& touch) {
    VehicleInputs v;
    if (!touch || (touch->running && touch->controlsEnabled)) {
        const auto held = [&](const char* a, const char* b) { return in.key(a) || in.key(b); };
        v.throttle = held("up", "w") ? 1.0f : 0.0f;
        v.brake = held("down", "s") ? 1.0f : 0.0f;
        v.steer = (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
        v.handbrake = in.key("space") ? 1.0f : 0.0f;

        v.throttle = std::max(v.throttle, in.gamepadAxis("righttrigger"));
        v.brake = std::max(v.brake, in.gamepadAxis("lefttrigger"));
        // The dead zone is a cut-off and is not rescaled: a stick at 0.14 adds nothing, one at
        // 0.16 adds the whole 0.16.
        if (const float stick = in.gamepadAxis("leftx"); std::abs(stick) > kStickDeadZone) {
            v.steer += stick;
        }
        if (in.gamepadButton("a")) {
            v.handbrake = 1.0f;
        }
    }
    if (touch) {
        if (touch->running) {
            v.throttle = std::max(v.throttle, touch->gas);
            v.brake = std::max(v.brake, touch->brake);
            v.steer += touch->steer;
        }
        // Once the run is over the hand brake stays on, whether or not the controls still run.
        v.handbrake = std::max(v.handbrake, touch->handbrake);
    }
    // The sum can reach 3 when key, stick and touch all steer right. Opposite sources cancel
    // first: right key 1 plus touch -0.4 leaves 0.6.
    v.steer = std::clamp(v.steer, -1.0f, 1.0f);
    return v;
}

} // namespace tw::kits
