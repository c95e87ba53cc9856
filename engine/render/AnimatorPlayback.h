#pragma once

#include "engine/render/AnimatorController.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tw::render {

// The running state of one animator: parameter values, the current state and its clip time.
// Transitions switch at once (no blending), checked before time moves on each step.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    // Back to the default state at time 0 with parameters at their initial values.
    void reset();
    // False when the controller has no such parameter of that kind.
    bool setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool setTrigger(std::string_view name);
    bool resetTrigger(std::string_view name);
    // Jumps to a state by name, its clip from the start. False if there is none.
    bool play(std::string_view state);

    void advance(float dt);

    int state() const { return state_; }
    std::string_view stateName() const { return controller_->states[state_].name; }
    float stateTime() const { return time_; }
    // The current state's clip, or null for a state that moves nothing.
    const AnimationClip* clip() const;
    // The clip time to sample: wrapped for loops, held at the end otherwise.
    float clipTime() const;
    const AnimatorController& controller() const { return *controller_; }

private:
    bool finished() const;
    void enter(int state);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    int state_ = 0;
    float time_ = 0.0f;
};

} // namespace tw::render
