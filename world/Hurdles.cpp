/*
 * Two road pieces that work independently: one places a copy of a vehicle at its own position and
 * rotation on start, the other frees a list of bodies and pushes them away when a vehicle enters
 * its trigger.
 */
#include "world/Hurdles.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "world/HazardSupport.h"
#include "world/Missiles.h"
#include "world/rules/HazardRules.h"

#include <optional>

namespace tw {

void HurdleCreator::describe(TypeBuilder<HurdleCreator>& t) {
    t.field("eneyVehicle", &HurdleCreator::eneyVehicle);
}

void HurdleCreator::start() {
    if (const SceneObject* original = eneyVehicle.get()) {
        engine().instantiate(*original, transform().position(), transform().rotation());
    }
}

void HurdleExploder::describe(TypeBuilder<HurdleExploder>& t) {
    t.field("explosionForce", &HurdleExploder::explosionForce)
        .field("hurdlesList", &HurdleExploder::hurdlesList);
}

void HurdleExploder::onTriggerEnter(Collider& other) {
    if (!world::isVehicleCollider(other)) {
        return;
    }
    const MissileShoot* launcher = MissileShoot::instance.get();
    // The launcher's explosionForce feeds only the radius; the strength of the push is this
    // component's own field of the same name. Without a launcher, nullopt leaves the radius to the
    // rule.
    const float radius = world::rules::hurdlePushRadius(
        launcher != nullptr ? std::optional<float>(launcher->explosionForce) : std::nullopt);
    const Vec3 centre = transform().position();
    for (const Handle<Rigidbody>& handle : hurdlesList) {
        if (Rigidbody* body = handle.get()) {
            body->setKinematic(false);
            body->AddExplosionForce(explosionForce, centre, radius, kPushUpwards, ForceMode::Force);
        }
    }
}

} // namespace tw
