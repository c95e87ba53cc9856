#include "world/PickPassengers.h"

#include "world/PassengersSitting.h"
#include "world/PickZone.h"

namespace tw {

void PickPassengers::describe(TypeBuilder<PickPassengers>& t) {
    t.field("pickRadial", &PickPassengers::pickRadial)
        .field("fadeImage", &PickPassengers::fadeImage)
        .field("parkPosition", &PickPassengers::parkPosition)
        .field("passenger", &PickPassengers::passenger)
        .field("hidePassengar", &PickPassengers::hidePassengar)
        .field("check", &PickPassengers::check)
        .field("checkForPassengerSit", &PickPassengers::checkForPassengerSit)
        .field("mainCam", &PickPassengers::mainCam)
        .field("player", &PickPassengers::player)
        .field("innerCam", &PickPassengers::innerCam)
        .field("name", &PickPassengers::name)
        .field("isReady", &PickPassengers::isReady)
        .field("GoodsToPick", &PickPassengers::GoodsToPick)
        .field("pickPointImg", &PickPassengers::pickPointImg)
        .field("camChanged", &PickPassengers::camChanged)
        .method("Method", &PickPassengers::Method)
        .method("BackOnTrack", &PickPassengers::BackOnTrack);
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
