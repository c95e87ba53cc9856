#include "level/rules/VehicleRescue.h"

namespace tw::level::rules {

namespace {

// Tilted more than about 70 degrees from upright.
constexpr float kLyingUp = 0.35f;
// Physics steps of 0.02 s add up to a hair under a whole second.
constexpr float kRounding = 1e-3f;

bool reached(float seconds, float limit) {
    return seconds >= limit - kRounding;
}

} // namespace

bool lyingOver(const Vec3& up) {
    return up.y < kLyingUp;
}

Rescue RescueWatch::step(const VehicleState& state, float seconds) {
    outside_ = state.outOfMap ? outside_ + seconds : 0.0f;
    if (reached(outside_, kOutOfMapSeconds)) {
        restart();
        return Rescue::PutBack;
    }
    lying_ = !state.outOfMap && lyingOver(state.up) ? lying_ + seconds : 0.0f;
    if (reached(lying_, kLyingSeconds)) {
        restart();
        return Rescue::Right;
    }
    if (!stuckFrom_ || glm::length(state.position - *stuckFrom_) >= kStuckMetres) {
        stuckFrom_ = state.position;
        held_ = 0.0f;
        stuck_ = false;
    }
    if (state.throttleHeld) {
        held_ += seconds;
        stuck_ = stuck_ || reached(held_, kStuckSeconds);
    }
    return Rescue::None;
}

void RescueWatch::restart() {
    *this = RescueWatch();
}

} // namespace tw::level::rules
