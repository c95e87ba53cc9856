#pragma once

#include <cstdint>

namespace tw {

// The engine's clocks. Game time runs at the time scale; real time does not. During a physics
// step, deltaTime() and time() report the fixed step and the physics clock.
class Time {
public:
    // Due moments within this much count as reached: game time adds up float frame steps, and
    // 25 frames of 0.02 s must reach 0.5 s.
    static constexpr double kDueSlack = 1e-5;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Values at or below zero are ignored.
    void setFixedDeltaTime(float seconds);

    float timeScale() const { return timeScale_; }
    // Any value >= 0 (0 stops game time and physics); negative values are ignored.
    void setTimeScale(float scale);

    // Game seconds since the engine started (the physics clock during a physics step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    // Real seconds since the engine started, whatever the time scale.
    double unscaledTime() const { return unscaledTime_; }
    // Frames begun so far; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // How far game time has run past the last physics step, as a share of one step (0 up to 1):
    // drawing shows moving bodies that far from their pose before that step to their pose after.
    float stepFraction() const { return static_cast<float>(accumulator_ / fixedDeltaTime_); }

    // Bounds on a slow frame: game time advances by at most maximumDeltaTime per frame, and at
    // most maxFixedStepsPerFrame physics steps run (the rest of the backlog is dropped).
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds);
    int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
    void setMaxFixedStepsPerFrame(int steps);

private:
    friend class Engine;
    // Starts a frame of `realSeconds`; returns how many physics steps it runs.
    int beginFrame(float realSeconds);
    void beginFixedStep();
    void endFixedStep();

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int maxFixedSteps_ = 8;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace tw
