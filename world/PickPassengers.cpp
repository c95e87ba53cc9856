/*
 * Runs a loading zone by passing its trigger events to the steps shared with the boarding zone,
 * which work the HUD ring. The per-frame update watches that ring and, once it completes, switches
 * the zone off, holds the vehicle and schedules Method. Method hides the cargo behind the black
 * fade and then schedules BackOnTrack, which ends the hand-over.
 */
#include "world/PickPassengers.h"

#include "world/PassengersSitting.h"
#include "world/PickZone.h"

namespace tw {

void PickPassengers::describe(TypeBuilder<PickPassengers>& t) {
    world::describeLeadingFields(t);
    t.field("GoodsToPick", &PickPassengers::GoodsToPick);
    world::describeTrailingFields(t);
}

void PickPassengers::start() {
    world::startZone(*this);
}

void PickPassengers::onTriggerEnter(Collider& other) {
    world::ringEnter(*this, other);
}

void PickPassengers::onTriggerStay(Collider& other) {
    world::ringStay(*this, other, world::rules::kLoadingFillRate);
}

void PickPassengers::onTriggerExit(Collider& other) {
    world::ringExit(*this, other);
}

void PickPassengers::update() {
    if (!isReady) {
        return;
    }
    world::findAgain(*this);
    const ui::Image* ring = pickRadial.get();
    if (ring != nullptr && world::rules::zoneCompletes(ring->fillAmount(), check)) {
        world::ZoneEffects::switchOffZone(object());
        if (pickPointImg) {
            pickPointImg->setActive(false);
        }
        ring->object().setActive(false);
        // The cargo is loaded with the vehicle standing still on the spot.
        world::holdVehicle(*this, true);
        check = true;
        checkForPassengerSit = true;
    }
    // Reached in the same frame as the completion above. Clearing the flag straight away schedules
    // the hand-over once instead of again in every later frame.
    if (checkForPassengerSit) {
        invoke("Method", world::rules::kLoadingHandOverDelay);
        checkForPassengerSit = false;
    }
}

void PickPassengers::Method() {
    world::ZoneEffects::showBlack(true);
    invoke("BackOnTrack", 0.0f);
    if (GoodsToPick) {
        GoodsToPick->setActive(false);
    }
}

void PickPassengers::BackOnTrack() {
    world::backOnTrack(*this);
}

} // namespace tw
