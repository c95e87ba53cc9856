/*
 * Breaks a vehicle apart in one pass. The effect and the loose parts are detached and switched on
 * first, and the intact pieces are switched off last, so a thrown part does not vanish with a
 * parent that is being hidden. Empty handles are skipped throughout.
 */
#include "world/ExplosionController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace tw {

void ExplosionController::describe(TypeBuilder<ExplosionController>& t) {
    t.field("partsToDeactive", &ExplosionController::partsToDeactive)
        .field("partsToExplode", &ExplosionController::partsToExplode)
        .field("particle", &ExplosionController::particle)
        .method("Explode", &ExplosionController::Explode);
}

void ExplosionController::Explode() {
    if (SceneObject* effect = particle.get()) {
        effect->transform().setParent(nullptr, true);
        effect->setActive(true);
    }
    const Vec3 centre = transform().position();
    for (const Handle<SceneObject>& handle : partsToExplode) {
        SceneObject* part = handle.get();
        if (part == nullptr) {
            continue;
        }
        part->transform().setParent(nullptr, true);
        part->setActive(true);
        // The body is freed before the push, because a kinematic body does not respond to forces.
        // A part without a body is still detached and shown.
        if (auto* body = part->getComponent<Rigidbody>()) {
            body->setKinematic(false);
            body->AddExplosionForce(kPushStrength, centre, kPushRadius, kPushUpwards,
                                    ForceMode::Impulse);
        }
    }
    for (const Handle<SceneObject>& part : partsToDeactive) {
        if (part) {
            part->setActive(false);
        }
    }
}

} // namespace tw
