#pragma once

#include "engine/core/Component.h"
#include "level/LauncherView.h"
#include "world/rules/HazardRules.h"

#include <cstdint>
#include <vector>

namespace tw {

namespace kits {
class WaypointsContainer;
}

// A drop point: a falling missile from the pool every 10 to 14 whole seconds, for as long as
// the level scene lasts.
class MissileCreator : public Component {
    TW_COMPONENT(MissileCreator)
public:
    static void describe(TypeBuilder<MissileCreator>& t);

    void DropMissile();

protected:
    void start() override;
};

// The launcher on the player's vehicle: every physics step it sweeps ahead of `RayPoint` for the
// first enemy vehicle, and Fire (the HUD's missile button, the key M) launches a missile from
// the pool at it, or straight along the barrel without one.
class MissileShoot : public Component, public LauncherView {
    TW_COMPONENT(MissileShoot)
public:
    static void describe(TypeBuilder<MissileShoot>& t);

    Handle<SceneObject> gun;
    Handle<SceneObject> RayPoint;
    float bulletVelocity = world::rules::kLauncherBulletVelocity;
    static inline Handle<MissileShoot> instance;
    std::uint32_t enemyLayerMask = 0xffffffffu;
    Handle<SceneObject> Target;
    // Also the radius of the missile and hurdle explosion pushes.
    float explosionForce = world::rules::kLauncherExplosionForce;
    float explosionRadius = world::rules::kLauncherExplosionRadius;
    std::uint32_t hitMask = 0xffffffffu;

    void Fire();
    bool hasTarget() const override { return static_cast<bool>(Target); }

    static constexpr float kSweepRadius = 6.0f;
    // The aim is this far above the target's origin.
    static constexpr float kAimRaise = 1.5f;

protected:
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;
};

// On every missile: at its first solid contact it puts an explosion effect there, throws the
// bodies near it when it hit physics layer 12, and goes back to the pool.
class MissileExploder : public Component {
    TW_COMPONENT(MissileExploder)
public:
    static void describe(TypeBuilder<MissileExploder>& t);

    float explosionForce = 4.0f;

    void Explosion();
    // For bindings in scene data: switch the missile's capsule collider on; push everything
    // within 10 units away at once.
    void ActiveCollider();
    void ApplyForce();

    void onCollisionEnter(const Collision& collision) override;

    static constexpr float kBoundPushRadius = 10.0f;
    static constexpr float kBoundPushUpwards = 1.0f;
    static constexpr float kPushUpwards = 0.3f;
};

// Spawns one enemy vehicle, chosen at random, when the level starts, and hands it its route.
class EnemySelfCreater : public Component {
    TW_COMPONENT(EnemySelfCreater)
public:
    static void describe(TypeBuilder<EnemySelfCreater>& t);

    std::vector<Handle<SceneObject>> eneyVehicle;
    Handle<kits::WaypointsContainer> waypointsContainer;

protected:
    void start() override;
};

} // namespace tw
