/*
 * Owns a Bullet dynamics world and keeps its objects in line with the engine's bodies, colliders,
 * wheels and characters. Colliders enter and leave through insert and withdraw, which either add
 * or remove a Bullet object of their own or rebuild the compound shape of their body. A step
 * applies drag and wheels, simulates, pins locked axes, and then gatherEvents turns Bullet's
 * manifolds into events with the help of the contact tracker. Queries use the callback structs
 * below, which map a Bullet hit back to a collider and filter it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletTags.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/RaycastWheel.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace tw {

namespace {

constexpr float kGravity = -9.81f;

// Per-child layer check inside a body's compound shape: Bullet asks before testing two children.
bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    // Shapes carry their collider in the user pointer. The layer matrix is reached through the
    // collider's own world, since this function is installed in global hooks that serve every
    // world.
    const auto* ca = static_cast<const PhysicsCollider*>(a->getUserPointer());
    const auto* cb = static_cast<const PhysicsCollider*>(b->getUserPointer());
    // A shape without a collider has no layer to compare, so the pair is let through.
    if (ca == nullptr || cb == nullptr) {
        return true;
    }
    return ca->world().layers().collides(ca->layer(), cb->layer());
}

// The collider a contact or hit on `object` belongs to. On a body's compound, Bullet names the
// child in `index` (with part -1); a part number instead means a mesh triangle inside a child.
PhysicsCollider* colliderOf(const btCollisionObject* object, int part, int index) {
    // Static colliders, triggers and characters have a Bullet object tagged with the collider
    // itself, so the indices matter only for bodies.
    if (PhysicsCollider* collider = bullet_tag::collider(object)) {
        return collider;
    }
    const PhysicsBody* body = bullet_tag::body(object);
    if (body == nullptr || body->solidColliders().empty()) {
        return nullptr;
    }
    const auto& solids = body->solidColliders();
    // A lone solid is the answer whatever the indices say, which also covers hits that come
    // without any.
    if (solids.size() == 1) {
        return solids.front();
    }
    // Part -1 with index 2 names the third solid. This holds only while the children of the
    // compound stand in the same order as solidColliders().
    if (part < 0 && index >= 0 && static_cast<std::size_t>(index) < solids.size()) {
        return solids[static_cast<std::size_t>(index)];
    }
    for (PhysicsCollider* c : solids) {
        if (c->shape().bullet().isConcave()) {
            return c;
        }
    }
    return nullptr;
}

PhysicsCollider* colliderOf(const btCollisionObject* object,
                            const btCollisionWorld::LocalShapeInfo* info) {
    // With no shape info there is no child to name, and -1 for both values keeps the index lookup
    // from being tried.
    return info != nullptr ? colliderOf(object, info->m_shapePart, info->m_triangleIndex)
                           : colliderOf(object, -1, -1);
}

// Which Bullet objects a query may look at: no triggers, only wanted layers, not the asker.
struct QueryFilter {
    std::uint32_t layerMask = PhysicsWorld::kAllLayers;
    const PhysicsBody* ignoreBody = nullptr;
    const PhysicsCollider* ignoreCollider = nullptr;

    // Coarse test, made before any shape is looked at. Solids of one body may lie on different
    // layers, so a body is not tested against the mask here; accepts does that once the child is
    // known.
    bool acceptsObject(const btCollisionObject* object) const {
        if (const PhysicsBody* body = bullet_tag::body(object)) {
            return body != ignoreBody && !body->solidColliders().empty();
        }
        const PhysicsCollider* c = bullet_tag::collider(object);
        return c != nullptr && accepts(c);
    }
    // Final test on the collider that was hit. Null is refused, so the result of colliderOf can be
    // passed in directly. For the mask, layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and passes,
    // while mask 4 gives 0.
    bool accepts(const PhysicsCollider* c) const {
        return c != nullptr && c != ignoreCollider && !c->isTrigger() && c->isInWorld() &&
               (c->body() == nullptr || c->body() != ignoreBody) &&
               ((layerMask >> c->layer()) & 1u) != 0;
    }
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const QueryFilter& f) : filter(f) {
        // Bullet's default ray test against boxes drifts by centimetres once they are a few
        // hundred metres wide; the GJK cast is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        PhysicsCollider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the unchanged fraction tells Bullet to go on as if this hit had not happened,
        // so a refused collider does not hide one behind it.
        if (!filter.accepts(c) || r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A normal given in the object's frame only needs the rotation; as a direction it must not
        // pick up the object's position.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet clips the rest of the ray to the returned fraction, so farther objects can be
        // skipped.
        return r.m_hitFraction;
    }

    QueryFilter filter;
    PhysicsCollider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Keeps the nearest hit of every collider; never narrows the sweep, so all are found.
struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
    AllSweepHits(const QueryFilter& f, std::vector<PhysicsWorld::SweepCandidate>& list)
        : filter(f), hits(list) {
        // The list belongs to the caller and is reused, so hits of the previous sweep have to go
        // first.
        hits.clear();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        PhysicsCollider* c = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.accepts(c)) {
            return m_closestHitFraction;
        }
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto found =
            std::find_if(hits.begin(), hits.end(),
                         [c](const PhysicsWorld::SweepCandidate& h) { return h.collider == c; });
        // One entry per collider: a hit at 0.7 is replaced by a later one at 0.5 on the same
        // collider, while a hit at 0.9 on another collider gets its own entry.
        if (found == hits.end()) {
            hits.push_back({c, r.m_hitFraction, r.m_hitPointLocal, n});
        } else if (r.m_hitFraction < found->fraction) {
            *found = {c, r.m_hitFraction, r.m_hitPointLocal, n};
        }
        // The fraction is never lowered here. Returning r.m_hitFraction instead would make Bullet
        // drop everything beyond this hit.
        return m_closestHitFraction;
    }

    QueryFilter filter;
    std::vector<PhysicsWorld::SweepCandidate>& hits;
};

// The nearest hit that the sweep moves into; surfaces it slides along or leaves are passed.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    // `m` is the whole way of the sweep, and only its direction matters for the test in
    // addSingleResult.
    ClosestSweep(const QueryFilter& f, const btVector3& m) : filter(f), motion(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        PhysicsCollider* c = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.accepts(c) || r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving along (1, 0, 0), a wall with normal (-1, 0, 0) gives -1 and counts, while a floor
        // with normal (0, 1, 0) gives 0 and is passed. Skipping it without narrowing the sweep
        // lets a shape resting on the floor still find the wall ahead.
        if (n.dot(motion) >= 0.0f) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
    }

    QueryFilter filter;
    btVector3 motion;
    PhysicsCollider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// Colliders in contact with a probe object, each once with its deepest point.
struct TouchingColliders : btCollisionWorld::ContactResultCallback {
    TouchingColliders(const QueryFilter& f, const btCollisionObject* probe,
                      std::vector<PhysicsWorld::Touch>& list)
        : filter(f), self(probe), touches(list) {
        touches.clear();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                             int index0, const btCollisionObjectWrapper* w1, int part1,
                             int index1) override {
        // Bullet may hand over the probe as either side, so the other object, its indices and the
        // direction of the normal all depend on this.
        const bool probeFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsCollider* c =
            probeFirst ? colliderOf(other, part1, index1) : colliderOf(other, part0, index0);
        // A positive distance means the shapes are near but still apart. Exactly 0 counts as
        // touching.
        if (cp.getDistance() > 0.0f || !filter.accepts(c)) {
            return 0;
        }
        // Normal pointing from the other collider to the probe, with its depth.
        const Vec3 n = toVec3(probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        auto found = std::find_if(touches.begin(), touches.end(),
                                  [c](const PhysicsWorld::Touch& t) { return t.collider == c; });
        // Distances are zero or negative here, so the smaller one is deeper: -0.05 replaces -0.01
        // for the same collider.
        if (found == touches.end()) {
            touches.push_back({c, n, cp.getDistance()});
        } else if (cp.getDistance() < found->distance) {
            *found = {c, n, cp.getDistance()};
        }
        // A contact test has no fraction to narrow, so the value carries no result; the touches
        // are in the list.
        return 0;
    }

    QueryFilter filter;
    const btCollisionObject* self;
    std::vector<PhysicsWorld::Touch>& touches;
};

} // namespace

// Which Bullet objects may pair at all; see the class comment of PhysicsWorld.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    // The filter reads the layer matrix through this reference each time it is asked, so it needs
    // no update when layers change, but pairs that exist already do; see refreshAllPairs.
    explicit PairFilter(const PhysicsWorld& world) : m_world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Side a = describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Side b = describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Triggers of a body have Bullet objects apart from its compound, and without this test
        // they would overlap the body they sit on.
        if (a.body != nullptr && a.body == b.body) {
            return false;
        }
        // Two things that both stay put, such as a static trigger and a static wall, are never
        // paired.
        if (!a.movable && !b.movable) {
            return false;
        }
        // Solid contacts need a dynamic side. A kinematic body against a static wall makes no
        // pair, but a kinematic body entering a static trigger does.
        if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) {
            return false;
        }
        // A body brings the layers of all its solids, so this passes as soon as some combination
        // may touch. The exact check per child is left to childShapesCollide.
        return m_world.m_layers.anyCollide(a.layers, b.layers);
    }

private:
    struct Side {
        std::uint32_t layers = 0;
        const PhysicsBody* body = nullptr;
        bool movable = false;
        bool dynamic = false;
        bool trigger = false;
    };

    static Side describe(const btCollisionObject* object) {
        // Bodies are checked first and never count as triggers, because their trigger colliders
        // are separate objects, described by the branch below.
        if (const PhysicsBody* body = bullet_tag::body(object)) {
            return {body->layerBits(), body, true, body->isDynamic(), false};
        }
        if (const PhysicsCollider* c = bullet_tag::collider(object)) {
            Side s;
            s.layers = std::uint32_t{1} << c->layer();
            s.body = c->body();
            // A trigger on a body moves with it and so counts as movable, although it is not
            // dynamic itself.
            s.movable = s.body != nullptr || c->isCharacter();
            s.trigger = c->isTrigger();
            return s;
        }
        return {};
    }

    const PhysicsWorld& m_world;
};

// Bullet keeps plain pointers to the dispatcher, broadphase, solver and configuration, so all of
// them must exist before m_dynamics and outlive it.
PhysicsWorld::PhysicsWorld()
    : m_filter(std::make_unique<PairFilter>(*this)),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                           m_solver.get(), m_configuration.get())) {
    m_dynamics->setGravity(btVector3(0, kGravity, 0));
    // Static colliders only change bounds when moved, and say so.
    m_dynamics->setForceUpdateAllAabbs(false);
    // Set before any object is added, since Bullet asks the callback when a pair forms. With a
    // callback in place, Bullet's own group and mask test is not used.
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // These hooks are global in Bullet rather than per world. Setting them again for a second
    // world does no harm, as the function finds the right world through the colliders.
    gCompoundChildShapePairCallback = &childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesCollide;
    // Room for a busy step's contacts from the start, so that steps seldom need more.
    constexpr std::size_t kContactsExpected = 256;
    m_pending.reserve(kContactsExpected);
    m_pendingPoints.reserve(kContactsExpected);
    m_observations.reserve(kContactsExpected);
    m_changes.reserve(kContactsExpected);
    constexpr std::size_t kEventsExpected = 64;
    // The vector holds reusable slots rather than live events; m_eventCount says how many of them
    // the last step filled.
    m_events.resize(kEventsExpected);
    for (ContactEvent& event : m_events) {
        event.points.reserve(4); // a manifold's most
    }
    constexpr std::size_t kHitsExpected = 32;
    m_castHits.reserve(kHitsExpected);
    m_sweepCandidates.reserve(kHitsExpected);
    m_overlapping.reserve(kHitsExpected);
    m_touches.reserve(kHitsExpected);
    m_overlapTouches.reserve(kHitsExpected);
    m_castTouches.reserve(kHitsExpected);
}

PhysicsWorld::~PhysicsWorld() {
    // Characters and wheels refer to colliders and bodies of this world, so they go while those
    // still exist.
    m_characters.clear();
    m_wheelList.clear();
    for (auto& c : m_colliders) {
        // Only colliders with a Bullet object of their own were added one by one. Solids of a body
        // are part of its compound and leave with the body below.
        if (c->m_inWorld && c->ownsBulletObject()) {
            m_dynamics->removeCollisionObject(&c->m_object);
        }
    }
    for (auto& body : m_bodies) {
        if (body->m_enabled) {
            m_dynamics->removeRigidBody(body->m_body.get());
        }
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    // A call that changes nothing returns early, because refreshing takes every object out of
    // Bullet and puts it back.
    if (m_layers.collides(a, b) == collide) {
        return;
    }
    m_layers.setCollides(a, b, collide);
    refreshAllPairs();
}

Vec3 PhysicsWorld::gravity() const {
    return toVec3(m_dynamics->getGravity());
}

void PhysicsWorld::setGravity(const Vec3& g) {
    m_dynamics->setGravity(toBt(g));
    for (auto& body : m_bodies) {
        // Bullet stores gravity in each rigid body. Passing the current setting back in applies
        // the new value without changing which bodies use gravity.
        body->setUseGravity(body->m_useGravity);
    }
}

// Turns one row of the layer matrix into a mask of the kind queries take. A layer that touches
// only layers 0 and 2 gives 1 | 4 = 5.
std::uint32_t PhysicsWorld::collidingLayers(int layer) const {
    std::uint32_t mask = 0;
    for (int other = 0; other < LayerMatrix::kLayerCount; ++other) {
        if (m_layers.collides(layer, other)) {
            mask |= std::uint32_t{1} << other;
        }
    }
    return mask;
}

PhysicsBody& PhysicsWorld::createBody(const Pose& objectPose) {
    // Bodies are held by unique_ptr, so the returned reference stays valid when the vector grows.
    // Their serials come from the same counter as those of colliders.
    m_bodies.push_back(
        std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, m_nextSerial++, objectPose)));
    PhysicsBody& body = *m_bodies.back();
    setBodyEnabled(body, true);
    return body;
}

void PhysicsWorld::destroyBody(PhysicsBody& body) {
    // A copy, because destroyWheel erases each wheel from body.m_wheels while this loop runs.
    std::vector<RaycastWheel*> wheels = body.m_wheels;
    for (RaycastWheel* wheel : wheels) {
        destroyWheel(*wheel);
    }
    // Disabling comes first, so that the colliders are withdrawn while they still know their body;
    // withdraw needs it to tell a compound child from an object of its own.
    setBodyEnabled(body, false);
    // Its colliders stay, as static ones.
    for (auto& c : m_colliders) {
        if (c->m_body == &body) {
            c->m_body = nullptr;
            // The pose in the body becomes a world pose: a body at x = 10 with a collider at x = 2
            // in its frame leaves the collider at x = 12. The body's pose is still needed here, so
            // the body is erased only afterwards.
            c->m_objectPose = toBt(body.objectPose()) * c->m_inBody;
            c->m_inBody.setIdentity();
            c->placeObject(c->m_objectPose);
            // With m_body cleared the collider now owns a Bullet object and goes in as static.
            // Disabled colliders are turned away by insert and stay out.
            insert(*c);
        }
    }
    std::erase_if(m_bodies, [&body](const auto& b) { return b.get() == &body; });
}

void PhysicsWorld::setBodyEnabled(PhysicsBody& body, bool enabled) {
    if (body.m_enabled == enabled) {
        return;
    }
    if (enabled) {
        // The flag and the body itself come before the colliders: insert refuses colliders of a
        // disabled body, and each solid it adds takes the body out of Bullet and puts it back.
        body.m_enabled = true;
        addBodyToWorld(body);
        for (auto& c : m_colliders) {
            if (c->m_body == &body) {
                insert(*c);
            }
        }
        return;
    }
    // The reverse order of enabling: colliders leave while the body is still in the world. Their
    // own m_enabled stays as it was, so enabling the body again brings back just those that were
    // switched on.
    for (auto& c : m_colliders) {
        if (c->m_body == &body) {
            withdraw(*c);
        }
    }
    removeBodyFromWorld(body);
    body.m_enabled = false;
}

PhysicsCollider* PhysicsWorld::createCollider(const ColliderSpec& colliderSpec,
                                              const Pose& objectPose, std::string* error) {
    ColliderShape::Result built = ColliderShape::build(colliderSpec.shape, colliderSpec.scale);
    // When the shape cannot be built, nothing has been registered yet and no serial is used up.
    // The reason is passed on only if the caller gave a place for it.
    if (!built.shape) {
        if (error != nullptr) {
            *error = built.error;
        }
        return nullptr;
    }
    // Serials only grow and are not handed out again, so one kept in an event cannot come to mean
    // another collider. They also decide which collider of a contact is side A.
    const std::uint64_t serial = m_nextSerial++;
    m_colliders.push_back(std::unique_ptr<PhysicsCollider>(
        new PhysicsCollider(*this, serial, std::move(built.shape), colliderSpec)));
    PhysicsCollider* collider = m_colliders.back().get();
    collider->placeObject(toBt(objectPose));
    m_bySerial.emplace(serial, collider);
    // The new collider is placed but not simulated: it starts disabled and enters the world
    // through setColliderEnabled.
    return collider;
}

void PhysicsWorld::destroyCollider(PhysicsCollider& collider) {
    // Bullet or the body still holds plain pointers to the collider, so it has to be withdrawn
    // before it is freed.
    withdraw(collider);
    m_bySerial.erase(collider.m_serial);
    std::erase_if(m_colliders, [&collider](const auto& c) { return c.get() == &collider; });
}

void PhysicsWorld::setColliderEnabled(PhysicsCollider& collider, bool enabled) {
    if (collider.m_enabled == enabled) {
        return;
    }
    // The flag is set before insert, which checks it. A collider on a disabled body becomes
    // enabled here but stays out of the world until its body is enabled.
    collider.m_enabled = enabled;
    if (enabled) {
        insert(collider);
    } else {
        withdraw(collider);
    }
}

void PhysicsWorld::setColliderTrigger(PhysicsCollider& collider, bool trigger) {
    if (collider.m_trigger == trigger) {
        return;
    }
    // Withdrawn under the old flag, because on a body the flag decides between a compound child
    // and a separate Bullet object. Flipping it first would make withdraw remove the wrong kind.
    withdraw(collider);
    collider.m_trigger = trigger;
    insert(collider);
}

void PhysicsWorld::setColliderLayer(PhysicsCollider& collider, int layer) {
    if (collider.m_layer == layer) {
        return;
    }
    // Bullet does not ask the pair filter again for pairs that exist, so the collider has to leave
    // and return for its new layer to take effect.
    withdraw(collider);
    collider.m_layer = layer;
    insert(collider);
}

void PhysicsWorld::attachCollider(PhysicsCollider& collider, PhysicsBody* body,
                                  const Pose& objectInBody) {
    // Must run while m_body is still the old body, whose lists and compound the collider has to
    // leave.
    withdraw(collider);
    collider.m_body = body;
    collider.m_inBody = body != nullptr ? toBt(objectInBody) : btTransform::getIdentity();
    if (body != nullptr) {
        // Done here as well as in insert, so that a collider that stays out of the world also gets
        // the right pose.
        collider.placeObject(toBt(body->objectPose()) * collider.m_inBody);
    }
    insert(collider);
}

void PhysicsWorld::moveCollider(PhysicsCollider& collider, const Pose& objectPose) {
    // The place of a collider on a body follows from the body; moveColliderInBody changes it
    // there.
    if (collider.m_body != nullptr) {
        return;
    }
    collider.placeObject(toBt(objectPose));
    if (collider.m_inWorld) {
        // The constructor turned off the automatic update of resting objects' bounds, so without
        // this call Bullet would go on finding the collider at its old place.
        m_dynamics->updateSingleAabb(&collider.m_object);
    }
}

void PhysicsWorld::moveColliderInBody(PhysicsCollider& collider, const Pose& objectInBody) {
    PhysicsBody* body = collider.m_body;
    if (body == nullptr) {
        return;
    }
    collider.m_inBody = toBt(objectInBody);
    // A trigger is only placed anew, while a solid is baked into the compound, which must be
    // rebuilt. A solid outside the world just keeps the new pose until insert uses it.
    if (collider.ownsBulletObject()) {
        body->placeTriggers();
    } else if (collider.m_inWorld) {
        body->rebuild();
        reinsertBody(*body);
    }
}

void PhysicsWorld::insert(PhysicsCollider& c) {
    // Does nothing for a collider that is already in, disabled, or on a disabled body. Callers can
    // therefore call it after any change without checking first.
    if (c.m_inWorld || !c.m_enabled || (c.m_body != nullptr && !c.m_body->m_enabled)) {
        return;
    }
    c.m_inWorld = true;
    if (c.ownsBulletObject()) {
        // A trigger still produces contacts, which gatherEvents needs, but Bullet does not push
        // anything apart over them.
        int flags = c.m_trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        const bool moves = c.m_body != nullptr || c.m_character;
        flags |=
            moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        c.m_object.setCollisionFlags(flags);
        if (c.m_body != nullptr) {
            c.m_body->m_triggers.push_back(&c);
            // The body may have moved while the collider was out, so its pose is worked out again
            // before Bullet reads the bounds.
            c.placeObject(toBt(c.m_body->objectPose()) * c.m_inBody);
        }
        m_dynamics->addCollisionObject(&c.m_object);
        // Static colliders rest, so that resting bodies near them cost nothing.
        c.m_object.forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    // A solid on a body has no Bullet object of its own. The compound is rebuilt with it, and
    // putting the body back in makes Bullet form its pairs anew for the changed shape and layers.
    PhysicsBody& body = *c.m_body;
    body.m_solids.push_back(&c);
    body.rebuild();
    reinsertBody(body);
}

void PhysicsWorld::withdraw(PhysicsCollider& c) {
    // Being out already is fine, so the setters can withdraw without checking.
    if (!c.m_inWorld) {
        return;
    }
    c.m_inWorld = false;
    m_tracker.forget(c.m_serial);
    // Relies on m_body and m_trigger being as they were at insert, which is why callers change
    // them only after withdrawing.
    if (c.ownsBulletObject()) {
        m_dynamics->removeCollisionObject(&c.m_object);
        if (c.m_body != nullptr) {
            std::erase(c.m_body->m_triggers, &c);
        }
        return;
    }
    PhysicsBody& body = *c.m_body;
    std::erase(body.m_solids, &c);
    c.m_childIndex = -1;
    body.rebuild();
    reinsertBody(body);
}

void PhysicsWorld::addBodyToWorld(PhysicsBody& body) {
    btRigidBody* rb = body.m_body.get();
    m_dynamics->addRigidBody(rb);
    // Comes after addRigidBody, which gives the body the world's gravity and would otherwise undo
    // the body's own setting.
    body.setUseGravity(body.m_useGravity);
    // Kinematic bodies are kept from falling asleep. Others start awake with a fresh sleep timer,
    // so taking a body out and back in also wakes it.
    if (body.m_kinematic) {
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0.0f);
    }
}

void PhysicsWorld::removeBodyFromWorld(PhysicsBody& body) {
    m_dynamics->removeRigidBody(body.m_body.get());
}

void PhysicsWorld::reinsertBody(PhysicsBody& body) {
    // A disabled body is not in Bullet's world, and adding it here would switch it on behind its
    // flag.
    if (!body.m_enabled) {
        return;
    }
    removeBodyFromWorld(body);
    addBodyToWorld(body);
}

// Bullet asks the pair filter only when a pair forms. Taking every object out and putting it back
// drops the old pairs, so the changed matrix is applied to all of them.
void PhysicsWorld::refreshAllPairs() {
    for (auto& body : m_bodies) {
        reinsertBody(*body);
    }
    for (auto& c : m_colliders) {
        if (c->m_inWorld && c->ownsBulletObject()) {
            // Carries over the activation state that insert chose, so static colliders go on
            // resting and moving ones stay awake.
            const int state = c->m_object.getActivationState();
            m_dynamics->removeCollisionObject(&c->m_object);
            m_dynamics->addCollisionObject(&c->m_object);
            c->m_object.forceActivationState(state);
        }
    }
}

RaycastWheel& PhysicsWorld::createWheel(PhysicsBody& body, const WheelSettings& settings,
                                        int layer) {
    m_wheelList.push_back(
        std::unique_ptr<RaycastWheel>(new RaycastWheel(*this, body, settings, layer)));
    RaycastWheel& wheel = *m_wheelList.back();
    // The body's list holds plain pointers for the step, while m_wheelList owns the wheels.
    // destroyWheel keeps the two in line.
    body.m_wheels.push_back(&wheel);
    return wheel;
}

void PhysicsWorld::destroyWheel(RaycastWheel& wheel) {
    // The body's list is cleaned first, because the body is reached through the wheel, which the
    // next statement frees.
    std::erase(wheel.m_body.m_wheels, &wheel);
    std::erase_if(m_wheelList, [&wheel](const auto& w) { return w.get() == &wheel; });
}

CharacterMotor& PhysicsWorld::createCharacter(const Vec3& position, int layer) {
    m_characters.push_back(
        std::unique_ptr<CharacterMotor>(new CharacterMotor(*this, position, layer)));
    return *m_characters.back();
}

void PhysicsWorld::destroyCharacter(CharacterMotor& character) {
    // The motor's collider is registered with the world like any other. It is removed first, while
    // the motor can still name it.
    destroyCollider(character.collider());
    std::erase_if(m_characters, [&character](const auto& c) { return c.get() == &character; });
}

PhysicsCollider* PhysicsWorld::findCollider(std::uint64_t serial) const {
    auto found = m_bySerial.find(serial);
    return found != m_bySerial.end() ? found->second : nullptr;
}

void PhysicsWorld::step(float dt) {
    // Starts filling the event slots from the front again, so the events of the previous step are
    // lost from here on.
    m_eventCount = 0;
    m_moved.clear();
    for (auto& body : m_bodies) {
        PhysicsBody& b = *body;
        if (!b.m_enabled || b.m_kinematic) {
            continue;
        }
        btRigidBody& rb = *b.m_body;
        if (rb.isActive()) {
            // Drag 0.5 with a step of 0.02 keeps 0.99 of the speed. Drag 100 would give 1 - 2 = -1
            // and reverse the motion, so the factor stops at 0.
            rb.setLinearVelocity(rb.getLinearVelocity() * std::max(0.0f, 1.0f - b.m_drag * dt));
            rb.setAngularVelocity(rb.getAngularVelocity() *
                                  std::max(0.0f, 1.0f - b.m_angularDrag * dt));
        }
        if (!b.m_wheels.empty()) {
            RaycastWheel::solve(*this, b, dt);
        }
        // Taken after drag and wheels but before Bullet resolves contacts, so collision events
        // report how fast the bodies met rather than how they bounced off.
        b.m_velocityBeforeStep = rb.getLinearVelocity();
    }

    // With 0 substeps Bullet makes a single step of exactly dt, without saving up time or
    // interpolating. The caller has to supply a fixed dt.
    m_dynamics->stepSimulation(dt, 0, dt);

    for (auto& body : m_bodies) {
        PhysicsBody& b = *body;
        // Bodies asleep after the step are left out of m_moved, and so are kinematic ones, whose
        // pose the simulation does not change.
        if (!b.m_enabled || b.m_kinematic || !b.m_body->isActive()) {
            continue;
        }
        btRigidBody& rb = *b.m_body;
        if (b.m_constraints != 0) {
            // Bullet's axis factors leave a little drift; hold the locked axes exactly.
            btTransform t = rb.getWorldTransform();
            btVector3 origin = t.getOrigin();
            const btVector3 linear = rb.getLinearFactor();
            for (int axis = 0; axis < 3; ++axis) {
                // A factor of 0 marks a locked axis. With factors (1, 0, 1) the height is put back
                // to the locked one, while x and z keep what the step gave them.
                if (linear[axis] == 0.0f) {
                    origin[axis] = b.m_lockedPosition[axis];
                }
            }
            t.setOrigin(origin);
            rb.setWorldTransform(t);
            // Bullet keeps a second transform for interpolation, and it has to agree with the
            // corrected one.
            rb.setInterpolationWorldTransform(t);
            // The product works axis by axis, so speed along a locked axis becomes 0 and the
            // others are kept when their factor is 1.
            rb.setLinearVelocity(rb.getLinearVelocity() * linear);
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        }
        // Triggers are separate Bullet objects that the simulation does not carry along. They
        // follow once the body's pose is final.
        b.placeTriggers();
        m_moved.push_back(&b);
    }
    for (auto& wheel : m_wheelList) {
        wheel->afterStep(dt);
    }
    gatherEvents();
}

void PhysicsWorld::gatherEvents() {
    m_pending.clear();
    m_pendingPoints.clear();
    m_observations.clear();
    m_changes.clear();

    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) {
            continue;
        }
        // A manifold of a body holds points of any of its solid colliders.
        std::array<PhysicsCollider*, 4> as{};
        std::array<PhysicsCollider*, 4> bs{};
        // Each point is resolved to its colliders beforehand, since the points of one manifold may
        // belong to different children of a compound. The limit of 4 guards the arrays.
        for (int j = 0; j < count && j < 4; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            as[j] = colliderOf(m->getBody0(), pt.m_partId0, pt.m_index0);
            bs[j] = colliderOf(m->getBody1(), pt.m_partId1, pt.m_index1);
        }
        for (int j = 0; j < count && j < 4; ++j) {
            PhysicsCollider* ca = as[j];
            PhysicsCollider* cb = bs[j];
            if (ca == nullptr || cb == nullptr || ca == cb) {
                continue;
            }
            // Each pair is handled at its first point. For points of the pairs AC, BC, AC, the
            // first pass takes points 0 and 2, the second takes point 1, and the third is skipped.
            bool firstOfPair = true;
            for (int k = 0; k < j; ++k) {
                firstOfPair = firstOfPair && !(as[k] == ca && bs[k] == cb);
            }
            if (!firstOfPair) {
                continue;
            }
            // The lower serial always becomes side A, so a pair looks the same to the tracker from
            // step to step whichever way round Bullet reports it.
            const bool swap = ca->m_serial > cb->m_serial;
            const bool trigger = ca->m_trigger || cb->m_trigger;
            bool touching = false;
            const std::size_t first = m_pendingPoints.size();
            for (int k = j; k < count && k < 4; ++k) {
                if (as[k] != ca || bs[k] != cb) {
                    continue;
                }
                const btManifoldPoint& pt = m->getContactPoint(k);
                const float distance = pt.getDistance();
                // Overlap counts as touching. For solids a push from the solver counts too, as
                // resting bodies may be held at a distance of 0 or slightly above. A point at
                // 0.001 without impulse is merely near.
                touching =
                    touching || distance < 0.0f || (!trigger && pt.getAppliedImpulse() > 0.0f);
                if (!trigger) {
                    // Bullet's normal points from its second object towards its first. When the
                    // sides are swapped it is flipped, so it still points towards A.
                    const btVector3 towardsA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                    const btVector3 at =
                        (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                    m_pendingPoints.push_back({toVec3(at), toVec3(towardsA), distance});
                }
            }
            PhysicsCollider* a = swap ? cb : ca;
            PhysicsCollider* b = swap ? ca : cb;
            // The points are kept as a start and a count, because the shared list may move in
            // memory as it grows. m_pending and m_observations are filled together, so one index
            // fits both.
            m_pending.push_back({a, b, first, m_pendingPoints.size() - first});
            m_observations.push_back({a->m_serial, b->m_serial, trigger, touching});
        }
    }

    m_tracker.update(m_observations, m_changes);

    const auto velocityOf = [](const PhysicsCollider* c) {
        // A collider without a body counts as standing still.
        return c->m_body != nullptr ? c->m_body->m_velocityBeforeStep : btVector3(0, 0, 0);
    };
    for (const ContactTracker::Change& change : m_changes) {
        // Solid contacts are reported only when they begin; triggers pass on all three phases.
        if (!change.trigger && change.phase != ContactTracker::Phase::Enter) {
            continue;
        }
        // The slots and their point lists are used again from step to step.
        if (m_eventCount == m_events.size()) {
            m_events.emplace_back().points.reserve(4); // a manifold's most
        }
        ContactEvent& event = m_events[m_eventCount++];
        event.a = change.a;
        event.b = change.b;
        event.velocityA = Vec3(0.0f);
        event.velocityB = Vec3(0.0f);
        event.points.clear();
        if (change.trigger) {
            switch (change.phase) {
            case ContactTracker::Phase::Enter:
                event.type = ContactEvent::Type::TriggerEnter;
                break;
            case ContactTracker::Phase::Stay:
                event.type = ContactEvent::Type::TriggerStay;
                break;
            case ContactTracker::Phase::Exit:
                event.type = ContactEvent::Type::TriggerExit;
                break;
            }
            // Trigger events carry neither points nor velocities. An exit may also have no
            // observation in this step, so m_pending is not read for them.
            continue;
        }
        const PendingPair& pair = m_pending[change.observation];
        event.type = ContactEvent::Type::CollisionEnter;
        event.velocityA = toVec3(velocityOf(pair.a));
        event.velocityB = toVec3(velocityOf(pair.b));
        event.points.assign(m_pendingPoints.begin() + static_cast<std::ptrdiff_t>(pair.firstPoint),
                            m_pendingPoints.begin() +
                                static_cast<std::ptrdiff_t>(pair.firstPoint + pair.pointCount));
    }
}

namespace {

// How far an unbounded query needs to go to leave everything in the world behind.
float reachFrom(btBroadphaseInterface& broadphase, const btVector3& origin, float extra) {
    // Measures to the centre of the world's bounds and adds half their diagonal, the room for a
    // swept shape and a margin of 1. Bounds from (-3, -4, 0) to (3, 4, 0) seen from (20, 0, 0)
    // give 20 + 5 + 0 + 1 = 26.
    btVector3 lo;
    btVector3 hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Inverted bounds enclose nothing. A reach of 0 makes the callers finish without a hit from
    // the cast.
    if (lo.x() > hi.x()) {
        return 0.0f;
    }
    return (origin - (lo + hi) * 0.5f).length() + (hi - lo).length() * 0.5f + extra + 1.0f;
}

} // namespace

std::optional<PhysicsHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask) {
    const float length = glm::length(direction);
    // A zero direction cannot be normalised. Written as a negated comparison, the distance test
    // also refuses NaN.
    if (length <= 0.0f || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const btVector3 from = toBt(origin);
    // Bullet needs a finite end point, so an infinite distance is replaced by one that passes
    // everything in the world.
    const float reach =
        std::isinf(maxDistance) ? reachFrom(*m_broadphase, from, 0.0f) : maxDistance;
    return raycastIgnoring(origin, origin + direction / length * reach, layerMask, nullptr,
                           nullptr);
}

std::optional<PhysicsHit> PhysicsWorld::linecast(const Vec3& start, const Vec3& end,
                                                 std::uint32_t layerMask) {
    return raycastIgnoring(start, end, layerMask, nullptr, nullptr);
}

std::optional<PhysicsHit> PhysicsWorld::raycastIgnoring(const Vec3& from, const Vec3& to,
                                                        std::uint32_t layerMask,
                                                        const PhysicsBody* ignoreBody,
                                                        const PhysicsCollider* ignoreCollider) {
    // A ray without length has no direction and finds nothing; this is also where an unbounded ray
    // with a reach of 0 ends.
    if (from == to) {
        return std::nullopt;
    }
    ClosestRay ray(QueryFilter{layerMask, ignoreBody, ignoreCollider});
    const btVector3 a = toBt(from);
    const btVector3 b = toBt(to);
    m_dynamics->rayTest(a, b, ray);
    if (ray.collider == nullptr) {
        return std::nullopt;
    }
    PhysicsHit hit;
    // Bullet gives the hit as a fraction of the way. From x = 0 to x = 10, a fraction of 0.25
    // means a point at x = 2.5 and a distance of 2.5.
    hit.point = toVec3(a.lerp(b, ray.m_closestHitFraction));
    hit.normal = toVec3(ray.normal.normalized());
    hit.distance = (b - a).length() * ray.m_closestHitFraction;
    hit.collider = ray.collider;
    return hit;
}

std::span<const PhysicsHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius,
                                                        const Vec3& direction, float maxDistance,
                                                        std::uint32_t layerMask) {
    m_castHits.clear();
    const float length = glm::length(direction);
    // Unlike raycast, a distance of 0 is allowed and still reports what the sphere overlaps where
    // it starts.
    if (length <= 0.0f || !(radius > 0.0f) || maxDistance < 0.0f) {
        return m_castHits;
    }
    const Vec3 dir = direction / length;
    for (const Touch& t : touchingSphere(origin, radius, layerMask, m_castTouches)) {
        // An overlap at the start has no point of first contact, so the origin and the reversed
        // direction stand in for the point and the normal.
        m_castHits.push_back({origin, -dir, 0.0f, t.collider});
    }
    const btVector3 from = toBt(origin);
    const float reach =
        std::isinf(maxDistance) ? reachFrom(*m_broadphase, from, radius) : maxDistance;
    if (reach <= 0.0f) {
        return m_castHits;
    }
    const btVector3 to = from + toBt(dir) * reach;
    btSphereShape sphere(radius);
    AllSweepHits sweep(QueryFilter{layerMask, nullptr, nullptr}, m_sweepCandidates);
    m_dynamics->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), sweep);
    // Bullet reports the hits in no useful order, and callers are promised the nearest first.
    std::sort(m_sweepCandidates.begin(), m_sweepCandidates.end(),
              [](const auto& l, const auto& r) { return l.fraction < r.fraction; });
    const std::size_t overlapping = m_castHits.size();
    for (const SweepCandidate& h : m_sweepCandidates) {
        // Worked out anew in each pass, since push_back below may move the list. Only the overlaps
        // at the front need searching, because the sweep lists each collider once.
        const auto end = m_castHits.begin() + static_cast<std::ptrdiff_t>(overlapping);
        if (std::find_if(m_castHits.begin(), end,
                         [&h](const PhysicsHit& o) { return o.collider == h.collider; }) != end) {
            continue;
        }
        m_castHits.push_back(
            {toVec3(h.point), toVec3(h.normal.normalized()), h.fraction * reach, h.collider});
    }
    return m_castHits;
}

std::span<PhysicsCollider* const> PhysicsWorld::overlapSphere(const Vec3& centre, float radius,
                                                              std::uint32_t layerMask) {
    m_overlapping.clear();
    // Also refuses NaN; the list has been cleared by then, so the result is empty.
    if (!(radius > 0.0f)) {
        return m_overlapping;
    }
    // Overlaps, casts and touching each fill a touch list of their own, so one kind of query does
    // not overwrite what another has returned.
    for (const Touch& t : touchingSphere(centre, radius, layerMask, m_overlapTouches)) {
        m_overlapping.push_back(t.collider);
    }
    return m_overlapping;
}

std::span<const PhysicsWorld::Touch> PhysicsWorld::touching(btCollisionObject& probe,
                                                            std::uint32_t layerMask,
                                                            const PhysicsCollider* ignoreCollider) {
    // Fills m_touches, so the returned span lasts until the next call of touching.
    TouchingColliders collector(QueryFilter{layerMask, nullptr, ignoreCollider}, &probe, m_touches);
    m_dynamics->contactTest(&probe, collector);
    return m_touches;
}

const std::vector<PhysicsWorld::Touch>& PhysicsWorld::touchingSphere(const Vec3& centre,
                                                                     float radius,
                                                                     std::uint32_t layerMask,
                                                                     std::vector<Touch>& out) {
    // The shape and the probe live only for this call. The probe is never added to the world;
    // Bullet just tests it against what is there.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    TouchingColliders collector(QueryFilter{layerMask, nullptr, nullptr}, &probe, out);
    m_dynamics->contactTest(&probe, collector);
    return out;
}

std::optional<PhysicsWorld::SweepHit>
PhysicsWorld::sweepIgnoring(const btConvexShape& shape, const btTransform& from,
                            const btTransform& to, std::uint32_t layerMask,
                            const PhysicsCollider* ignoreCollider) {
    // The motion goes in so that surfaces being slid along or left are passed. When both ends
    // share a position the motion is zero and nothing can be hit.
    ClosestSweep sweep(QueryFilter{layerMask, nullptr, ignoreCollider},
                       to.getOrigin() - from.getOrigin());
    m_dynamics->convexSweepTest(&shape, from, to, sweep);
    if (sweep.collider == nullptr) {
        return std::nullopt;
    }
    SweepHit out;
    out.fraction = sweep.m_closestHitFraction;
    out.hit.point = toVec3(sweep.point);
    out.hit.normal = toVec3(sweep.normal.normalized());
    // Measured along the path of the shape's origin: a fraction of 0.5 on a way of 4 gives 2,
    // however large the shape is.
    out.hit.distance = (to.getOrigin() - from.getOrigin()).length() * out.fraction;
    out.hit.collider = sweep.collider;
    return out;
}

} // namespace tw
