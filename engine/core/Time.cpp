/*
 * Turns real frame lengths into game time and a number of physics steps. beginFrame limits and
 * scales the real time, adds it to an accumulator and takes whole steps out, leaving the remainder
 * for later frames. Each step is then bracketed by beginFixedStep, which advances the physics
 * clock, and endFixedStep. Setters for durations and scale keep the old value when given an
 * unusable one.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace tw {

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) {
        fixedDeltaTime_ = seconds;
    }
}

void Time::setTimeScale(float scale) {
    if (scale >= 0.0f && std::isfinite(scale)) {
        timeScale_ = scale;
    }
}

void Time::setMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) {
        maximumDeltaTime_ = seconds;
    }
}

void Time::setMaxFixedStepsPerFrame(int steps) {
    maxFixedSteps_ = std::max(steps, 1);
}

int Time::beginFrame(float realSeconds) {
    const float real = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0f) : 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = real;
    unscaledTime_ += real;
    deltaTime_ = std::min(real, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    // A hair of slack so that frames of exactly one step never lose one to rounding.
    const double step = fixedDeltaTime_;
    const double slack = step * 1e-6;
    int steps = 0;
    // With a step of 0.02 s, a frame of 0.05 s runs two steps and carries about 0.01 s over.
    while (accumulator_ + slack >= step && steps < maxFixedSteps_) {
        accumulator_ -= step;
        ++steps;
    }
    // With the defaults, 0.25 s runs 8 steps and leaves 0.09 s, of which about 0.01 s is kept.
    if (accumulator_ + slack >= step) {
        // Too far behind: drop the backlog rather than spiral.
        accumulator_ = std::fmod(accumulator_, step);
    }
    // The slack may allow a step slightly larger than the accumulator, which leaves a tiny
    // negative value.
    accumulator_ = std::max(accumulator_, 0.0);
    return steps;
}

void Time::beginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::endFixedStep() {
    inFixedStep_ = false;
}

} // namespace tw
