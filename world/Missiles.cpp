/*
 * Drops missiles from the air, fires them from the player's launcher, explodes them on contact and
 * spawns an enemy vehicle. Missiles and effects come from ObjectPool by type name, and
 * MissileExploder hands each missile back after its hit. The launcher picks its target in the
 * physics step, and Fire uses whatever target the last step left. MissileExploder reads its blast
 * settings from the launcher through MissileShoot::instance, so without a launcher a hit pushes
 * nothing.
 */
#include "world/Missiles.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "level/HudMenuManager.h"
#include "world/ObjectPool.h"

#include <algorithm>

namespace tw {

void MissileCreator::describe(TypeBuilder<MissileCreator>& t) {
    t.method("DropMissile", &MissileCreator::DropMissile);
}

void MissileCreator::start() {
    // This only schedules the first drop, so no missile falls at the moment the level starts.
    invoke("DropMissile", static_cast<float>(world::rules::nextDropSeconds(random())));
}

void MissileCreator::DropMissile() {
    if (ObjectPool* pool = ObjectPool::instance.get()) {
        if (SceneObject* missile = pool->GetObjectForType("AirMissile", false)) {
            missile->transform().setPosition(transform().position());
            missile->setActive(true);
        }
    }
    // Rescheduling stands outside the pool checks: a missing pool or an unknown type costs one
    // drop, and the chain of drops goes on.
    invoke("DropMissile", static_cast<float>(world::rules::nextDropSeconds(random())));
}

void MissileShoot::describe(TypeBuilder<MissileShoot>& t) {
    t.field("gun", &MissileShoot::gun)
        .field("RayPoint", &MissileShoot::RayPoint)
        .field("bulletVelocity", &MissileShoot::bulletVelocity)
        .field("enemyLayerMask", &MissileShoot::enemyLayerMask)
        .field("explosionForce", &MissileShoot::explosionForce)
        .field("explosionRadius", &MissileShoot::explosionRadius)
        .field("hitMask", &MissileShoot::hitMask)
        .method("Fire", &MissileShoot::Fire);
}

void MissileShoot::onEnable() {
    instance = this;
    HudMenuManager::missileLauncher = this;
}

void MissileShoot::fixedUpdate() {
    const SceneObject* origin = RayPoint.get();
    if (origin == nullptr) {
        // Clearing the target keeps Fire from aiming at an enemy found before the ray point was
        // lost.
        Target = nullptr;
        return;
    }
    const auto hits = engine().part<PhysicsSystem>().sphereCastAll(
        origin->transform().position(), kSweepRadius, origin->transform().forward(),
        PhysicsSystem::kUnbounded, enemyLayerMask);
    // The first tagged hit in the order the sweep returns them wins. The tag is read from the
    // collider's own object, so it has to sit there and not just on the vehicle's root.
    const auto enemy = std::find_if(hits.begin(), hits.end(), [](const RaycastHit& hit) {
        return hit.collider->object().compareTag("AICarCollider");
    });
    Target = enemy != hits.end() ? &enemy->collider->object() : nullptr;
}

void MissileShoot::update() {
    if (input().keyDown("m")) {
        Fire();
    }
}

void MissileShoot::Fire() {
    SceneObject* barrel = gun.get();
    ObjectPool* pool = ObjectPool::instance.get();
    if (barrel == nullptr || pool == nullptr) {
        return;
    }
    if (const SceneObject* target = Target.get()) {
        // With the target's origin at (0, 0, 20) the barrel looks at (0, 1.5, 20).
        barrel->transform().lookAt(target->transform().position() + Vec3(0.0f, kAimRaise, 0.0f));
    } else {
        // The identity rotation (w comes first) undoes the last lookAt, so the barrel points along
        // its parent again.
        barrel->transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    SceneObject* missile = pool->GetObjectForType("Missile", false, &barrel->transform());
    if (missile == nullptr) {
        return;
    }
    // The pool applies the barrel's placement to a parked missile before waking it, but a newly
    // made copy comes at the template's placement, so it is set here for both cases.
    missile->transform().setPositionAndRotation(barrel->transform().position(),
                                                barrel->transform().rotation());
    if (auto* body = missile->getComponent<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f));
        // The missile has just taken the barrel's rotation, so its own forward is the firing
        // direction.
        body->setVelocity(missile->transform().forward() * bulletVelocity);
    }
}

void MissileExploder::describe(TypeBuilder<MissileExploder>& t) {
    t.field("explosionForce", &MissileExploder::explosionForce)
        .method("Explosion", &MissileExploder::Explosion)
        .method("ActiveCollider", &MissileExploder::ActiveCollider)
        .method("ApplyForce", &MissileExploder::ApplyForce);
}

void MissileExploder::onCollisionEnter(const Collision& collision) {
    ObjectPool* pool = ObjectPool::instance.get();
    // Without a pool the whole contact is ignored: no effect, no push, and the missile stays in
    // the scene.
    if (pool == nullptr) {
        return;
    }
    if (SceneObject* effect = pool->GetObjectForType("Explosion", false)) {
        // A contact report may carry no points; the missile's own position then stands in for the
        // point of impact.
        effect->transform().setPosition(collision.contacts.empty() ? transform().position()
                                                                   : collision.contacts[0].point);
    }
    if (collision.object != nullptr &&
        world::rules::missileThrowsBodies(collision.object->layer())) {
        // The push must come before the missile is parked, because Explosion takes its centre from
        // the missile's position.
        Explosion();
    }
    // Handed back, never destroyed: the pool hands it out again later.
    pool->PoolObject(object());
}

void MissileExploder::Explosion() {
    const MissileShoot* launcher = MissileShoot::instance.get();
    if (launcher == nullptr) {
        return;
    }
    const Vec3 centre = transform().position();
    // Two launcher values act as distances: explosionRadius selects the colliders, while
    // explosionForce is passed on as the radius of the push. The strength is this component's own
    // explosionForce.
    for (Collider* collider : engine().part<PhysicsSystem>().overlapSphere(
             centre, launcher->explosionRadius, launcher->hitMask)) {
        if (auto* body = collider->object().getComponent<Rigidbody>()) {
            // A kinematic body doesn't react to forces, so it is released first; it stays dynamic
            // afterwards.
            body->setKinematic(false);
            body->AddExplosionForce(explosionForce, centre, launcher->explosionForce, kPushUpwards,
                                    ForceMode::Force);
        }
    }
}

void MissileExploder::ActiveCollider() {
    if (auto* capsule = object().getComponent<CapsuleCollider>()) {
        capsule->setEnabled(true);
    }
}

void MissileExploder::ApplyForce() {
    const Vec3 centre = transform().position();
    std::vector<Rigidbody*> bodies;
    for (Collider* collider :
         engine().part<PhysicsSystem>().overlapSphere(centre, kBoundPushRadius)) {
        Rigidbody* body = collider->attachedRigidbody();
        // Several colliders can belong to one body. Collecting each body once means that a vehicle
        // with five colliders in reach gets one impulse, not five.
        if (body != nullptr && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) {
            bodies.push_back(body);
        }
    }
    for (Rigidbody* body : bodies) {
        body->AddExplosionForce(explosionForce, centre, kBoundPushRadius, kBoundPushUpwards,
                                ForceMode::Impulse);
    }
}

void EnemySelfCreater::describe(TypeBuilder<EnemySelfCreater>& t) {
    t.field("eneyVehicle", &EnemySelfCreater::eneyVehicle)
        .field("waypointsContainer", &EnemySelfCreater::waypointsContainer);
}

void EnemySelfCreater::start() {
    if (eneyVehicle.empty()) {
        return;
    }
    const auto pick =
        static_cast<std::size_t>(random().rangeInt(0, static_cast<int>(eneyVehicle.size())));
    const SceneObject* original = eneyVehicle[pick].get();
    // An empty entry can be picked too; no enemy appears then, and there is no second draw.
    if (original == nullptr) {
        return;
    }
    // Spawned one unit above the marker, with the marker's rotation.
    SceneObject& enemy = engine().instantiate(
        *original, transform().position() + Vec3(0.0f, 1.0f, 0.0f), transform().rotation());
    if (auto* driver = enemy.getComponentInChildren<kits::AIDriver>()) {
        driver->setWaypointsContainer(waypointsContainer.get());
    }
}

} // namespace tw
