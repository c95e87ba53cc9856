/*
 * Feeds a CarController inputs each physics step, from the route follower or, while stopped, from
 * holdStill. The route comes either from the waypoints container, which refreshRoute watches for
 * changes, or from setRoute; routeFromCode_ records which one is in charge.
 */
#include "kits/vehicle/AIDriver.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace tw::kits {

void AIDriver::describe(TypeBuilder<AIDriver>& t) {
    t.field("waypointsContainer", &AIDriver::waypointsContainer)
        .field("tuning", &AIDriver::tuning)
        .field("stopped", &AIDriver::stopped);
}

CarController* AIDriver::car() const {
    return object().getComponentInParent<CarController>();
}

void AIDriver::setWaypointsContainer(WaypointsContainer* container) {
    waypointsContainer = container;
    routeFromCode_ = false;
    // Forgetting the old source lets the same container, passed again, rebuild its route and
    // restart the follower.
    builtFrom_ = nullptr;
    refreshRoute();
}

void AIDriver::setRoute(Route route) {
    route_ = std::move(route);
    // Keeps refreshRoute from overwriting this route until setWaypointsContainer is called.
    routeFromCode_ = true;
    follower_.reset();
}

void AIDriver::refreshRoute() {
    if (routeFromCode_ || waypointsContainer.get() == builtFrom_) {
        return;
    }
    builtFrom_ = waypointsContainer.get();
    route_ = builtFrom_ != nullptr ? builtFrom_->route() : Route{};
    follower_.reset();
}

void AIDriver::onEnable() {
    if (CarController* c = car()) {
        c->externalController = true;
    }
}

void AIDriver::onDisable() {
    if (CarController* c = car()) {
        c->setExternalInputs(VehicleInputs{});
    }
}

void AIDriver::fixedUpdate() {
    CarController* c = car();
    Rigidbody* body = c != nullptr ? c->rigidbody() : nullptr;
    if (body == nullptr) {
        return;
    }
    // Done even while stopped, so a container changed meanwhile is ready when driving resumes.
    refreshRoute();
    VehicleInputs in;
    if (stopped) {
        in = holdStill(c->forwardSpeed(), tuning);
    } else {
        // The car's steering details go into a per-step copy, leaving the tuning field as it was
        // set.
        DriverTuning driving = tuning;
        c->describeSteering(driving);
        in = follower_.update(route_, driving, c->transform().position(), c->transform().rotation(),
                              body->velocity(), time().fixedDeltaTime());
    }
    c->setExternalInputs(in);
}

} // namespace tw::kits
