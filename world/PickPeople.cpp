/*
 * Runs a boarding zone: the shared trigger steps work the HUD ring, and the per-frame update acts
 * once when it completes. It then shows the soldiers, parks and holds the vehicle, and sets the
 * soldiers walking through their canISit flag. Later frames poll the first soldier's isComplete,
 * after which Method and BackOnTrack finish the hand-over one after the other.
 */
#include "world/PickPeople.h"

#include "world/PassengersSitting.h"
#include "world/PickZone.h"

namespace tw {

void PickPeople::describe(TypeBuilder<PickPeople>& t) {
    world::describeLeadingFields(t);
    world::describeTrailingFields(t);
}

void PickPeople::start() {
    world::startZone(*this);
}

void PickPeople::onTriggerEnter(Collider& other) {
    world::ringEnter(*this, other);
}

void PickPeople::onTriggerStay(Collider& other) {
    world::ringStay(*this, other, world::rules::kBoardingFillRate);
}

void PickPeople::onTriggerExit(Collider& other) {
    world::ringExit(*this, other);
}

void PickPeople::update() {
    if (!isReady) {
        return;
    }
    world::findAgain(*this);
    const ui::Image* ring = pickRadial.get();
    if (ring != nullptr && world::rules::zoneCompletes(ring->fillAmount(), check)) {
        // The soldiers may have been hidden until now, so they are shown before canISit sets them
        // walking further down. Empty handles in the list are skipped.
        for (const Handle<PassengersSitting>& soldier : passenger) {
            if (soldier) {
                soldier->object().setActive(true);
            }
        }
        world::ZoneEffects::switchOffZone(object());
        if (pickPointImg) {
            pickPointImg->setActive(false);
        }
        // The vehicle goes onto the parking spot at its own height.
        SceneObject* vehicle = player.get();
        if (vehicle != nullptr && parkPosition) {
            const Transform& spot = parkPosition->transform();
            Transform& placement = vehicle->transform();
            placement.setPosition(
                Vec3(spot.position().x, placement.position().y, spot.position().z));
            placement.setRotation(spot.rotation());
        }
        ring->object().setActive(false);
        // The body stays dynamic: it settles on the ground while the soldiers walk up.
        world::holdVehicle(*this, false);
        for (const Handle<PassengersSitting>& soldier : passenger) {
            if (soldier) {
                soldier->canISit = true;
            }
        }
        check = true;
        checkForPassengerSit = true;
    }
    // Without a first soldier (bad scene data) nobody is waited for: the vehicle is not held
    // for ever.
    const PassengersSitting* first = passenger.empty() ? nullptr : passenger.front().get();
    // Kept outside the completion block because the walk takes many frames. Only the first soldier
    // counts: the others may still be on their way when the hand-over starts.
    if (checkForPassengerSit && (first == nullptr || first->isComplete)) {
        invoke("Method", 0.0f);
        checkForPassengerSit = false;
    }
}

void PickPeople::Method() {
    world::ZoneEffects::showBlack(true);
    // Destroying the objects leaves no soldiers standing beside the vehicle; with hidePassengar
    // set they are kept.
    if (!hidePassengar) {
        for (const Handle<PassengersSitting>& soldier : passenger) {
            if (soldier) {
                engine().destroy(soldier->object());
            }
        }
    }
    invoke("BackOnTrack", 0.0f);
}

void PickPeople::BackOnTrack() {
    world::backOnTrack(*this);
}

} // namespace tw
