/*
 * Drives a car by handing its CarController one set of inputs per physics step, from the route
 * follower while racing and from holdStill once brakeZone is set. Skid marks follow in the same
 * step, chained wheel by wheel through lastMarks_. Without a car or its rigidbody the step does
 * nothing.
 */
#include "kits/computercar/ComputerCar.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/SkidMarks.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WaypointsContainer.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

void ComputerCar::describe(TypeBuilder<ComputerCar>& t) {
    t.field("waypointsContainer", &ComputerCar::waypointsContainer)
        .field("tuning", &ComputerCar::tuning)
        .field("maxSpeed", &ComputerCar::maxSpeed)
        .field("lapCount", &ComputerCar::lapCount)
        .field("brakeZone", &ComputerCar::brakeZone)
        .field("skidSlip", &ComputerCar::skidSlip);
}

CarController* ComputerCar::car() const {
    return object().getComponentInParent<CarController>();
}

void ComputerCar::onEnable() {
    // Enabling again moves the start, so raceTime counts from the latest enable.
    startTime = static_cast<float>(time().time());
    if (CarController* c = car()) {
        c->externalController = true;
    }
}

void ComputerCar::onDisable() {
    if (CarController* c = car()) {
        c->setExternalInputs(VehicleInputs{});
    }
    // Forgets the mark indices, so a skid after the next enable does not continue one from before.
    std::fill(lastMarks_.begin(), lastMarks_.end(), -1);
}

void ComputerCar::fixedUpdate() {
    CarController* c = car();
    Rigidbody* body = c != nullptr ? c->rigidbody() : nullptr;
    if (body == nullptr) {
        return;
    }
    // The route is fetched again only when the container changes; the follower is reset because
    // its progress belongs to the old route.
    if (waypointsContainer.get() != builtFrom_) {
        builtFrom_ = waypointsContainer.get();
        route_ = builtFrom_ != nullptr ? builtFrom_->route() : Route{};
        follower_.reset();
    }
    // The top speed may be raised after start-up (by rank), so it is applied every step.
    c->tuning.drivetrain.maxSpeed = maxSpeed;
    // Works on a copy so that the cap stays out of the tuning field: a driver limit of 100 under a
    // car limit of 120 gives 100.
    DriverTuning driving = tuning;
    driving.maxSpeed = std::min(tuning.maxSpeed, maxSpeed);
    c->describeSteering(driving);

    VehicleInputs in;
    if (brakeZone) {
        in = holdStill(c->forwardSpeed(), driving);
    } else {
        in = follower_.update(route_, driving, c->transform().position(), c->transform().rotation(),
                              body->velocity(), time().fixedDeltaTime());
    }
    c->setExternalInputs(in);
    layMarks(*c);
}

void ComputerCar::layMarks(const CarController& c) {
    SkidMarks* marks = engine().findObjectOfType<SkidMarks>();
    lastMarks_.resize(c.wheels.size(), -1);
    for (std::size_t i = 0; i < c.wheels.size(); ++i) {
        const WheelCollider* wheel = c.wheels[i].collider.get();
        WheelHit hit;
        if (marks == nullptr || wheel == nullptr || !wheel->groundContact(hit)) {
            // -1 means there is no mark to continue, so the wheel's next skid starts a new strip.
            lastMarks_[i] = -1;
            continue;
        }
        const float slip = std::max(std::abs(hit.sidewaysSlip), std::abs(hit.forwardSlip));
        if (slip < skidSlip) {
            lastMarks_[i] = -1;
            continue;
        }
        // With skidSlip at 2.5, a slip of 2.5 gives 0.3, 3.5 gives 0.7, and 4.25 or more gives 1.
        const float strength = std::clamp((slip - skidSlip) / skidSlip + 0.3f, 0.0f, 1.0f);
        lastMarks_[i] = marks->AddSkidMark(hit.point, hit.normal, strength, lastMarks_[i]);
    }
}

} // namespace tw::kits
