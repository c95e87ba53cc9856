/*
 * Carries a component's requests to the engine that runs it. Everything is reached through
 * object_, so these methods need the component to be attached to an object first. Changes of state
 * go to Engine::refresh, timed work to the engine's delayed calls and routines, and calls by name
 * through the method table in typeInfo().
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace tw {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Outside the world only the flag is stored; Engine::refresh reads it later, once the object
    // has entered and become active.
    if (object_->inWorld_) {
        engine().refresh(*this);
    }
}

void Component::invoke(std::string_view method, float delaySeconds) {
    Engine& e = engine();
    const MethodInfo* m = typeInfo().method(method);
    // The delayed call passes no argument, so a method that takes one is refused here.
    if (m == nullptr || m->parameter != ArgKind::None) {
        e.log().warning("invoke: " + typeInfo().name() + " has no method '" + std::string(method) +
                        "' without arguments; ignored");
        return;
    }
    if (destroyed_) {
        return;
    }
    // A negative delay, or NaN, which fails the comparison, becomes 0. The frame number stored
    // with the call still holds a zero delay back to a later frame.
    const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    e.delayedCalls_.schedule(*this, *m, e.time_.time() + delay, e.time_.frameCount());
}

void Component::cancelInvoke(std::string_view method) {
    engine().delayedCalls_.cancel(*this, method);
}

void Component::cancelInvoke() {
    engine().delayedCalls_.cancelAll(*this);
}

bool Component::isInvoking(std::string_view method) const {
    return engine().delayedCalls_.pending(*this, method);
}

bool Component::isInvoking() const {
    return engine().delayedCalls_.pending(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || destroyed_) {
        log().warning("cannot start a timed sequence on " + typeInfo().name() + " of '" +
                      object_->path() + "': the object is inactive");
        return {};
    }
    return engine().routines_.start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    engine().routines_.stop(id);
}

void Component::stopAllRoutines() {
    engine().routines_.stopAll(*this);
}

bool Component::callMethod(std::string_view method, const Argument& argument) {
    const MethodInfo* m = typeInfo().method(method);
    if (m == nullptr) {
        log().warning(typeInfo().name() + " has no method '" + std::string(method) + "'");
        return false;
    }
    // The fit is tested before the call, so on a mismatch the log names both kinds and the method
    // does not run.
    if (!argument.fits(m->parameter)) {
        log().warning(typeInfo().name() + "." + std::string(method) + " takes " +
                      std::string(argKindName(m->parameter)) + ", not " +
                      std::string(argKindName(argument.kind())));
        return false;
    }
    m->call(*this, argument);
    return true;
}

Time& Component::time() const {
    return engine().time();
}

Input& Component::input() const {
    return engine().input();
}

Random& Component::random() const {
    return engine().random();
}

Log& Component::log() const {
    return engine().log();
}

SceneManager& Component::scenes() const {
    return engine().scenes();
}

} // namespace tw
