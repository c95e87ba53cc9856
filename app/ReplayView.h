#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <span>

namespace tw::app {

// How fast a window plays a replay: paused, slow motion (a quarter), real time, ×2 or ×4.
class PlaybackClock {
public:
    static constexpr int kMostFramesAPass = 16;

    explicit PlaybackClock(double speed = 1.0) : speed_(speed) {}
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }
    bool paused() const { return paused_; }
    void togglePause() { paused_ = !paused_; }

    // How many of the recorded frames ahead (their lengths in ms) to run after `seconds` of real
    // time: as many as the time at this speed covers, at most kMostFramesAPass (a stalled window
    // drops the time it cannot catch up).
    int due(double seconds, std::span<const std::uint16_t> ahead);

private:
    double speed_;
    bool paused_ = false;
    double budgetMillis_ = 0.0;
};

enum class ViewMode { Chase, Orbit, Cinematic };
inline constexpr int kViewModeCount = 3;

// Where the camera stands and what it looks at.
struct View {
    Vec3 eye{0.0f};
    Vec3 target{0.0f};
};

// Behind and above the vehicle, looking over its roof.
View chaseView(const Vec3& vehicle, const Vec3& forward);
// On a circle round the vehicle, `degrees` round from behind it.
View orbitView(const Vec3& vehicle, float degrees);

// A trackside camera: it stands where the vehicle is about to pass and follows it by, until the
// vehicle has gone far enough for the next spot ahead.
class CinematicSpots {
public:
    static constexpr float kAhead = 35.0f;   // m ahead of the vehicle a new spot stands
    static constexpr float kAside = 9.0f;    // m to its side
    static constexpr float kHeight = 2.5f;   // m above it
    static constexpr float kStaleAt = 45.0f; // m from the spot at which the next is taken

    View view(const Vec3& vehicle, const Vec3& forward);

private:
    bool placed_ = false;
    bool left_ = false; // alternates the side
    Vec3 spot_{0.0f};
};

} // namespace tw::app
