#pragma once

#include "engine/physics/ContactEvent.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsMath.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace tw {

class CharacterMotor;
class RaycastWheel;
struct WheelSettings;

struct PhysicsHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    PhysicsCollider* collider = nullptr;
};

// The physics of one engine: a Bullet world with Y-up gravity, stepped by the caller at a fixed
// step. It owns every body, collider, wheel and character made through it.
//
// A step applies drag and wheel forces, steps Bullet once, holds locked axes, lets triggers follow
// their bodies, then turns the contacts found into events (see events()). Trigger and collision
// events need at least one side on a body; solid contacts need a non-kinematic body. Colliders on
// layers that the layer matrix keeps apart never touch.
//
// Queries never hit triggers and see only colliders whose layer bit is in `layerMask`.
class PhysicsWorld {
public:
    static constexpr std::uint32_t kAllLayers = ~std::uint32_t{0};
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const LayerMatrix& layers() const { return m_layers; }
    void setLayerCollision(int a, int b, bool collide);
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // A new body is enabled and has no colliders.
    PhysicsBody& createBody(const Pose& objectPose);
    void destroyBody(PhysicsBody& body);
    void setBodyEnabled(PhysicsBody& body, bool enabled);

    // A new collider is disabled and has no body. Returns null with `error` set when the shape is
    // unusable.
    PhysicsCollider* createCollider(const ColliderSpec& colliderSpec, const Pose& objectPose,
                                    std::string* error = nullptr);
    void destroyCollider(PhysicsCollider& collider);
    // Leaving the world ends the collider's overlaps without exit events.
    void setColliderEnabled(PhysicsCollider& collider, bool enabled);
    void setColliderTrigger(PhysicsCollider& collider, bool trigger);
    void setColliderLayer(PhysicsCollider& collider, int layer);
    // Moves a collider onto `body` (null: none), its object placed at `objectInBody` in the
    // body's object frame.
    void attachCollider(PhysicsCollider& collider, PhysicsBody* body, const Pose& objectInBody);
    // Places a collider that has no body.
    void moveCollider(PhysicsCollider& collider, const Pose& objectPose);
    // Moves a collider within its body (a part that slides or turns on the body); its overlaps
    // carry on.
    void moveColliderInBody(PhysicsCollider& collider, const Pose& objectInBody);

    RaycastWheel& createWheel(PhysicsBody& body, const WheelSettings& settings, int layer);
    void destroyWheel(RaycastWheel& wheel);

    // A character's capsule is a collider of its own, which bodies bump into but never push.
    CharacterMotor& createCharacter(const Vec3& position, int layer);
    void destroyCharacter(CharacterMotor& character);

    void step(float dt);
    // What the last step found, in order: enters and stays as Bullet lists its contacts, then
    // exits. Valid until the next step.
    std::span<const ContactEvent> events() const {
        return std::span<const ContactEvent>(m_events).first(m_eventCount);
    }
    PhysicsCollider* findCollider(std::uint64_t serial) const;
    // Dynamic bodies that moved in the last step (not asleep).
    const std::vector<PhysicsBody*>& movedBodies() const { return m_moved; }

    std::optional<PhysicsHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kUnbounded,
                                      std::uint32_t layerMask = kAllLayers);
    std::optional<PhysicsHit> linecast(const Vec3& start, const Vec3& end,
                                       std::uint32_t layerMask = kAllLayers);
    // The lists that the queries below return are the world's own, kept from call to call so
    // that a query allocates nothing once they have grown: each stays valid until the next call
    // of the same query.

    // Every collider a sphere would touch moving along `direction`, nearest first, one hit each;
    // colliders that the sphere already overlaps at its start come first with distance 0.
    std::span<const PhysicsHit> sphereCastAll(const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance = kUnbounded,
                                              std::uint32_t layerMask = kAllLayers);
    // Every collider touching the sphere, in the order Bullet finds them.
    std::span<PhysicsCollider* const> overlapSphere(const Vec3& centre, float radius,
                                                    std::uint32_t layerMask = kAllLayers);

    // For wheels and characters: the nearest hit that is not part of `ignoreBody` or
    // `ignoreCollider`.
    std::optional<PhysicsHit> raycastIgnoring(const Vec3& from, const Vec3& to,
                                              std::uint32_t layerMask,
                                              const PhysicsBody* ignoreBody,
                                              const PhysicsCollider* ignoreCollider);
    // Sweeps a convex shape from `from` to `to`: the nearest surface it moves into, with the
    // fraction of the way; surfaces it moves along or away from do not stop it.
    struct SweepHit {
        PhysicsHit hit;
        float fraction = 1.0f;
    };
    std::optional<SweepHit> sweepIgnoring(const btConvexShape& shape, const btTransform& from,
                                          const btTransform& to, std::uint32_t layerMask,
                                          const PhysicsCollider* ignoreCollider);

    // Colliders overlapping a Bullet object of ours, each with its deepest point: the normal
    // points from the collider towards the object.
    struct Touch {
        PhysicsCollider* collider = nullptr;
        Vec3 normal{0.0f};
        float distance = 0.0f;
    };
    std::span<const Touch> touching(btCollisionObject& probe, std::uint32_t layerMask,
                                    const PhysicsCollider* ignoreCollider);
    // A collider met by a sweep of sphereCastAll, before the hits are sorted.
    struct SweepCandidate {
        PhysicsCollider* collider;
        float fraction;
        btVector3 point;
        btVector3 normal;
    };
    // Layers that `layer` collides with, as a mask.
    std::uint32_t collidingLayers(int layer) const;

    btDiscreteDynamicsWorld& bullet() { return *m_dynamics; }

private:
    friend class PhysicsBody;
    friend class PhysicsCollider;
    class PairFilter;

    void insert(PhysicsCollider& collider);
    void withdraw(PhysicsCollider& collider);
    void addBodyToWorld(PhysicsBody& body);
    void removeBodyFromWorld(PhysicsBody& body);
    // Re-registers a body after its shape or kind changed, keeping its pairs' tracking.
    void reinsertBody(PhysicsBody& body);
    void refreshAllPairs();
    void gatherEvents();
    // The colliders touching a sphere, into `out` (cleared first).
    const std::vector<Touch>& touchingSphere(const Vec3& centre, float radius,
                                             std::uint32_t layerMask, std::vector<Touch>& out);

    LayerMatrix m_layers;
    std::unique_ptr<PairFilter> m_filter; // outlives the Bullet world that points at it
    std::unique_ptr<btCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;

    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
    std::vector<std::unique_ptr<PhysicsCollider>> m_colliders;
    std::vector<std::unique_ptr<RaycastWheel>> m_wheelList;
    std::vector<std::unique_ptr<CharacterMotor>> m_characters;
    std::unordered_map<std::uint64_t, PhysicsCollider*> m_bySerial;
    std::uint64_t m_nextSerial = 1;

    ContactTracker m_tracker;
    std::vector<ContactEvent> m_events; // the first m_eventCount are the last step's
    std::size_t m_eventCount = 0;
    std::vector<PhysicsBody*> m_moved;

    // Scratch space of gatherEvents, kept to avoid allocating every step.
    struct PendingPair {
        PhysicsCollider* a;
        PhysicsCollider* b;
        std::size_t firstPoint;
        std::size_t pointCount;
    };
    std::vector<PendingPair> m_pending;
    std::vector<ContactPoint> m_pendingPoints;
    std::vector<ContactTracker::Observation> m_observations;
    std::vector<ContactTracker::Change> m_changes;

    // What the queries return.
    std::vector<PhysicsHit> m_castHits;
    std::vector<SweepCandidate> m_sweepCandidates;
    std::vector<PhysicsCollider*> m_overlapping;
    std::vector<Touch> m_touches;
    std::vector<Touch> m_overlapTouches;
    std::vector<Touch> m_castTouches;
};

} // namespace tw
