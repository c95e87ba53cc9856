#pragma once

#include "engine/core/EnginePart.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <span>
#include <vector>

namespace tw {

class CharacterController;
class Collider;
class Engine;
class Rigidbody;
class WheelCollider;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// The engine's physics: one world, stepped after the components' fixedUpdate of every physics
// step. A step puts bodies and colliders moved by hand where their objects are, simulates, moves
// the objects of the bodies, then sends the step's notifications: onTriggerEnter, onTriggerStay
// (every step while overlapping) and onTriggerExit, and onCollisionEnter, to the enabled
// components of both colliders' objects and of the objects of their bodies (the side of the
// collider made first hears first). A notification is
// skipped once either collider has left the world or its object is being destroyed, so handlers
// may switch, copy or destroy anything, themselves included.
//
// Queries never hit triggers and see only colliders whose object's layer is in `layerMask`.
class PhysicsSystem : public EnginePart {
public:
    static constexpr std::uint32_t kAllLayers = PhysicsWorld::kAllLayers;
    static constexpr float kUnbounded = PhysicsWorld::kUnbounded;

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    PhysicsWorld& world() { return world_; }
    // Which layers touch (and set off triggers); all of them until told otherwise.
    void setLayerCollision(int a, int b, bool collide) { world_.setLayerCollision(a, b, collide); }
    bool layersCollide(int a, int b) const { return world_.layers().collides(a, b); }

    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kUnbounded,
                                      std::uint32_t layerMask = kAllLayers);
    std::optional<RaycastHit> linecast(const Vec3& start, const Vec3& end,
                                       std::uint32_t layerMask = kAllLayers);
    // Every collider the sphere meets along `direction`, nearest first; those it starts inside
    // come first, at distance 0. The list is kept for the next call (a query every step
    // allocates nothing) and stays valid until then.
    std::span<const RaycastHit> sphereCastAll(const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance = kUnbounded,
                                              std::uint32_t layerMask = kAllLayers);
    // Valid until the next overlapSphere, as sphereCastAll's list.
    std::span<Collider* const> overlapSphere(const Vec3& centre, float radius,
                                             std::uint32_t layerMask = kAllLayers);

    void afterFixedUpdate() override;
    // Moving bodies are drawn between their last two steps.
    void beforeDraw() override;

private:
    friend class CharacterController;
    friend class Collider;
    friend class Rigidbody;
    friend class WheelCollider;

    void add(Rigidbody& body) { bodies_.push_back(&body); }
    void remove(Rigidbody& body) { std::erase(bodies_, &body); }
    void add(Collider& collider) { colliders_.push_back(&collider); }
    void remove(Collider& collider) { std::erase(colliders_, &collider); }
    void add(WheelCollider& wheel) { wheels_.push_back(&wheel); }
    void remove(WheelCollider& wheel) { std::erase(wheels_, &wheel); }
    // A body is going: what was on it finds another body or stays behind as static.
    void detachFrom(Rigidbody& body);

    void dispatch(const ContactEvent& event);
    std::optional<RaycastHit> convert(const std::optional<PhysicsHit>& hit) const;

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Collider*> syncing_;
    std::uint64_t steps_ = 0;
    Collision seenByA_;
    Collision seenByB_;
    std::vector<RaycastHit> castHits_;
    std::vector<Collider*> overlapping_;
};

} // namespace tw
