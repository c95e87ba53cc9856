/*
 * Plays one animator's state machine over a controller it only reads. values_ runs parallel to the
 * controller's parameters, while state_ and time_ say where playback stands. Callers set
 * parameters by name, advance() takes at most one transition and then moves time, and clip() with
 * clipTime() tell what to sample afterwards. Every change of state goes through enter(), so a
 * newly entered clip starts from 0.
 */
#include "engine/render/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace tw::render {

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    // Reads the controller at once, so the pointer passed in must not be null.
    reset();
}

void AnimatorPlayback::reset() {
    values_.clear();
    for (const AnimatorParameter& p : controller_->parameters) {
        // One value per parameter in the controller's order, so an index from parameterIndex()
        // fits both lists. A trigger starts unset even if its description has `initial` true.
        values_.push_back(p.kind == ParameterKind::Bool && p.initial);
    }
    enter(controller_->defaultState);
}

bool AnimatorPlayback::setBool(std::string_view name, bool value) {
    const int p = controller_->parameterIndex(name);
    if (p < 0 || controller_->parameters[static_cast<std::size_t>(p)].kind != ParameterKind::Bool) {
        return false;
    }
    values_[static_cast<std::size_t>(p)] = value;
    return true;
}

bool AnimatorPlayback::getBool(std::string_view name) const {
    const int p = controller_->parameterIndex(name);
    // The kind is not checked here, unlike in the setters: asking for a trigger tells whether it
    // is still waiting to be used.
    return p >= 0 && values_[static_cast<std::size_t>(p)];
}

bool AnimatorPlayback::setTrigger(std::string_view name) {
    const int p = controller_->parameterIndex(name);
    if (p < 0 ||
        controller_->parameters[static_cast<std::size_t>(p)].kind != ParameterKind::Trigger) {
        return false;
    }
    values_[static_cast<std::size_t>(p)] = true;
    return true;
}

bool AnimatorPlayback::resetTrigger(std::string_view name) {
    const int p = controller_->parameterIndex(name);
    if (p < 0 ||
        controller_->parameters[static_cast<std::size_t>(p)].kind != ParameterKind::Trigger) {
        return false;
    }
    values_[static_cast<std::size_t>(p)] = false;
    return true;
}

bool AnimatorPlayback::play(std::string_view state) {
    const int s = controller_->stateIndex(state);
    if (s < 0) {
        return false;
    }
    enter(s);
    return true;
}

// Entering the state that is already current restarts its clip, which is how play() can replay a
// state.
void AnimatorPlayback::enter(int state) {
    state_ = state;
    time_ = 0.0f;
}

const AnimationClip* AnimatorPlayback::clip() const {
    const int c = controller_->states[static_cast<std::size_t>(state_)].clip;
    return c >= 0 ? &controller_->clips[static_cast<std::size_t>(c)] : nullptr;
}

bool AnimatorPlayback::finished() const {
    const AnimationClip* c = clip();
    // A state without a clip counts as finished at once, so an afterEnd transition can leave it on
    // the next step. time_ is never wrapped, so a looping clip counts as finished from the end of
    // its first pass.
    return c == nullptr || time_ >= c->length;
}

float AnimatorPlayback::clipTime() const {
    const AnimationClip* c = clip();
    if (c == nullptr || c->length <= 0.0f) {
        return 0.0f;
    }
    // With a length of 2 and time_ at 5, a loop samples at 1 and a clip that does not loop stays
    // at 2.
    return c->loop ? std::fmod(time_, c->length) : std::min(time_, c->length);
}

void AnimatorPlayback::advance(float dt) {
    for (const AnimatorTransition& t : controller_->transitions) {
        // A transition from any state is skipped while its target is current; otherwise a bool
        // that stays true would restart the clip on every step. One that names its own state as
        // both ends may still restart it.
        if ((t.from >= 0 && t.from != state_) || (t.from < 0 && t.to == state_)) {
            continue;
        }
        if (t.afterEnd && !finished()) {
            continue;
        }
        // An empty condition list is met, so such a transition fires as soon as the checks above
        // let it through.
        const bool met = std::all_of(
            t.conditions.begin(), t.conditions.end(), [this](const TransitionCondition& c) {
                return values_[static_cast<std::size_t>(c.parameter)] == c.value;
            });
        if (!met) {
            continue;
        }
        // A trigger is used up by the transition it fires.
        for (const TransitionCondition& c : t.conditions) {
            if (controller_->parameters[static_cast<std::size_t>(c.parameter)].kind ==
                ParameterKind::Trigger) {
                values_[static_cast<std::size_t>(c.parameter)] = false;
            }
        }
        // The list order is the priority: the first transition that fits wins, and the break keeps
        // a step from chaining through several states.
        enter(t.to);
        break;
    }
    // Added after any switch, so a state entered in this step already stands at dt when it is
    // first sampled. A negative dt counts as 0.
    time_ += std::max(dt, 0.0f);
}

} // namespace tw::render
