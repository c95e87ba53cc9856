/*
 * Turns contacts with soldiers, water, mines and crates into a lost run, and hides start markers.
 * The soldier and water handlers ask the hazard rules what the current level mode demands, then
 * reach world::loseRun at once or through a delayed call. Mines and crates share startBlast and
 * endBlast: the first slows time and schedules the second through stopBlast. Time stays slowed
 * until that scheduled call runs.
 */
#include "world/LossTriggers.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "world/ExplosionController.h"
#include "world/HazardSupport.h"
#include "world/ObjectPool.h"
#include "world/rules/HazardRules.h"

namespace tw {

namespace {

// Slow motion from a mine or crate contact until its loss step puts the time scale back.
void startBlast(Component& source, SceneObject* vehicle) {
    source.time().setTimeScale(world::rules::kBlastTimeScale);
    // Without a vehicle, or without an ExplosionController below it, nothing breaks apart, but the
    // loss is still scheduled.
    if (ExplosionController* wreck =
            vehicle != nullptr ? world::explosionBelow(*vehicle) : nullptr) {
        wreck->Explode();
    }
    // The call goes by name to the component passed in, so a component that uses startBlast needs
    // its own stopBlast, as the mine and the crate have.
    source.invoke("stopBlast", world::rules::kBlastGameOverAfter);
}

void endBlast(Component& source) {
    source.time().setTimeScale(1.0f);
    world::loseRun();
}

} // namespace

void SoliderCollider::describe(TypeBuilder<SoliderCollider>& t) {
    t.field("soldierRagdol", &SoliderCollider::soldierRagdol)
        .method("gameOver", &SoliderCollider::gameOver);
}

void SoliderCollider::onCollisionEnter(const Collision& collision) {
    // The contact may be with a part of the vehicle, so the search climbs to the root, where the
    // CarController is expected.
    SceneObject* other =
        collision.rigidbody != nullptr ? &collision.rigidbody->object() : collision.object;
    if (other == nullptr ||
        other->transform().root().object().getComponent<kits::CarController>() == nullptr) {
        return;
    }
    if (const SceneObject* figure = soldierRagdol.get()) {
        // The handle changes from template to copy here, so whoever reads soldierRagdol after the
        // hit gets the figure lying in the scene.
        soldierRagdol =
            engine().instantiate(*figure, transform().position(), transform().rotation());
    }
    object().setActive(false);
    const world::rules::SoldierHit hit = world::rules::soldierHit(world::levelMode());
    if (hit.killsArmy) {
        MConstants::isArmyKilled = true;
    }
    // An empty gameOverAfter means the hit doesn't end the run. The soldier is already inactive at
    // this point, so the loss relies on scheduled calls still running for an inactive object.
    if (hit.gameOverAfter) {
        invoke("gameOver", *hit.gameOverAfter);
    }
}

void SoliderCollider::gameOver() {
    world::loseRun();
}

void WaterCollider::describe(TypeBuilder<WaterCollider>& t) {
    t.method("gameOver", &WaterCollider::gameOver);
}

void WaterCollider::onTriggerEnter(Collider& other) {
    if (world::isVehicleCollider(other) && world::rules::waterEndsRun(world::levelMode())) {
        gameOver();
    }
}

void WaterCollider::gameOver() {
    world::loseRun();
}

void MineExplosion::describe(TypeBuilder<MineExplosion>& t) {
    t.method("stopBlast", &MineExplosion::stopBlast);
}

void MineExplosion::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("PlayerCollider")) {
        return;
    }
    startBlast(*this, &other.transform().root().object());
}

void MineExplosion::stopBlast() {
    endBlast(*this);
}

void CrateController::describe(TypeBuilder<CrateController>& t) {
    t.field("rootParent", &CrateController::rootParent)
        .method("blast", &CrateController::blast)
        .method("stopBlast", &CrateController::stopBlast);
}

void CrateController::start() {
    // Taken at the start, while the crate still hangs below the vehicle; a crate that has fallen
    // off could no longer find it through its own root.
    rootParent = transform().root().object();
    object().setTag("Goods");
}

void CrateController::onCollisionEnter(const Collision& collision) {
    if (collision.object != nullptr && world::rules::crateBlowsUpOn(collision.object->tag())) {
        blast();
    }
}

void CrateController::blast() {
    if (ObjectPool* pool = ObjectPool::instance.get()) {
        if (SceneObject* effect = pool->GetObjectForType("Explosion", false)) {
            effect->transform().setPosition(transform().position());
            effect->setActive(true);
        }
    }
    startBlast(*this, rootParent.get());
}

void CrateController::stopBlast() {
    endBlast(*this);
}

void StartHider::describe(TypeBuilder<StartHider>&) {}

void StartHider::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("PlayerCollider")) {
        object().setActive(false);
    }
}

} // namespace tw
