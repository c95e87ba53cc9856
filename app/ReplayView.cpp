/*
 * Decides how many recorded frames a window pass plays and where the viewer's camera stands. The
 * clock turns real time into a budget of recorded milliseconds, kept between passes. The chase and
 * orbit views are computed afresh from the vehicle on each call, while the trackside view
 * remembers its last spot.
 */
#include "app/ReplayView.h"

#include <cmath>

namespace tw::app {

namespace {

// The heading on the ground; straight ahead (+Z) for a vehicle pointing up or down.
Vec3 flatForward(const Vec3& forward) {
    const Vec3 flat(forward.x, 0.0f, forward.z);
    const float length = glm::length(flat);
    return length > 1e-4f ? flat / length : Vec3(0.0f, 0.0f, 1.0f);
}

} // namespace

int PlaybackClock::due(double seconds, std::span<const std::uint16_t> ahead) {
    if (paused_ || !std::isfinite(seconds) || seconds < 0.0) {
        return 0;
    }
    // At speed 2 a pass of 0.016 s adds 32 ms, enough for two 16 ms frames; what is left counts
    // towards the next pass.
    budgetMillis_ += seconds * speed_ * 1000.0;
    int count = 0;
    while (static_cast<std::size_t>(count) < ahead.size() && count < kMostFramesAPass &&
           budgetMillis_ >= ahead[static_cast<std::size_t>(count)]) {
        budgetMillis_ -= ahead[static_cast<std::size_t>(count)];
        ++count;
    }
    if (count == kMostFramesAPass || static_cast<std::size_t>(count) == ahead.size()) {
        budgetMillis_ = 0.0;
    }
    return count;
}

View chaseView(const Vec3& vehicle, const Vec3& forward) {
    const Vec3 ahead = flatForward(forward);
    return {vehicle - ahead * 8.0f + Vec3(0.0f, 3.2f, 0.0f), vehicle + Vec3(0.0f, 1.2f, 0.0f)};
}

View orbitView(const Vec3& vehicle, float degrees) {
    const float a = glm::radians(degrees);
    const Vec3 round(std::sin(a), 0.0f, -std::cos(a));
    return {vehicle + round * 10.0f + Vec3(0.0f, 3.5f, 0.0f), vehicle + Vec3(0.0f, 1.0f, 0.0f)};
}

View CinematicSpots::view(const Vec3& vehicle, const Vec3& forward) {
    if (!placed_ || glm::length(vehicle - spot_) > kStaleAt) {
        const Vec3 ahead = flatForward(forward);
        const Vec3 side(ahead.z, 0.0f, -ahead.x);
        // The flip comes first, so the first spot stands on the minus side: for a heading of +Z
        // that is 9 m towards -X.
        left_ = !left_;
        spot_ = vehicle + ahead * kAhead + side * (left_ ? -kAside : kAside) +
                Vec3(0.0f, kHeight, 0.0f);
        placed_ = true;
    }
    return {spot_, vehicle + Vec3(0.0f, 1.0f, 0.0f)};
}

} // namespace tw::app
