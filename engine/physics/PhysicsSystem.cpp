/*
 * Runs the physics world once per fixed step and turns its results into component calls and query
 * answers. A step copies hand-made moves from the scene into the world, simulates, writes moved
 * bodies back to their owners, then passes each contact event to dispatch, which looks up both
 * colliders by serial and has deliver call the components on either side. Handlers can change the
 * scene, so colliders are held by Handle and tested again before each call. Queries forward to the
 * world and replace its colliders by their owner components, in lists that are reused from call to
 * call.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace tw {

namespace {

// Still fit to take part in a notification.
bool present(const Handle<Collider>& collider) {
    // The component can be gone, or alive without a physics collider, so each link is tested
    // before the next one is followed.
    const Collider* c = collider.get();
    return c != nullptr && c->physicsCollider() != nullptr && c->physicsCollider()->isInWorld() &&
           !c->object().destroyQueued();
}

// Calls `notify` on every enabled component of `self`'s object, then of its body's object, that
// takes notifications of `hook`, for as long as both colliders stay present.
template <class Notify>
void deliver(const Handle<Collider>& self, const Handle<Collider>& other, Hook hook,
             Notify&& notify) {
    if (!present(self) || !present(other)) {
        return;
    }
    SceneObject* recipients[2] = {&self->object(), nullptr};
    if (const Rigidbody* body = self->attachedRigidbody(); body != nullptr) {
        // When the collider sits on the body's own object the second slot stays null, otherwise
        // its components would hear the same event twice.
        if (&body->object() != recipients[0]) {
            recipients[1] = &body->object();
        }
    }
    for (SceneObject* object : recipients) {
        if (object == nullptr) {
            continue;
        }
        // Both recipients hold `self` (its own object, or the body's above it), so they are gone
        // only once `self` is.
        for (std::size_t i = 0;; ++i) {
            // Everything is tested again for each component, because the previous handler may have
            // destroyed, disabled or added things. `self` is tested first, so `object` is not
            // touched once `self` is gone, and the count is read afresh in case components were
            // added or removed.
            if (!present(self) || !present(other) || object->destroyQueued() ||
                i >= object->componentCount()) {
                break;
            }
            Component& c = object->component(i);
            if (c.isActiveAndEnabled() && c.typeInfo().wants(hook)) {
                notify(c, *other);
            }
        }
    }
}

} // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    // A pair's manifold holds at most four points.
    seenByA_.contacts.reserve(4);
    seenByB_.contacts.reserve(4);
    constexpr std::size_t kHitsExpected = 32;
    castHits_.reserve(kHitsExpected);
    overlapping_.reserve(kHitsExpected);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::afterFixedUpdate() {
    for (Rigidbody* body : bodies_) {
        body->syncFromScene();
    }
    // A collider whose scale changed rebuilds itself and re-registers, so go over a copy.
    syncing_ = colliders_;
    for (Collider* collider : syncing_) {
        collider->syncFromScene();
    }
    for (WheelCollider* wheel : wheels_) {
        wheel->syncFromScene();
    }
    world_.step(engine_.time().fixedDeltaTime());
    // Raised after the simulation and before the write-back, so writeBack and the following
    // placeForDrawing calls get the same step number.
    ++steps_;
    for (PhysicsBody* body : world_.movedBodies()) {
        // A body made directly on the world may have no component, and then there is no scene
        // object to write to.
        if (Rigidbody* owner = body->owner()) {
            owner->writeBack(steps_);
        }
    }
    // Handlers may add colliders and bodies, but events belong to the step that is over.
    const std::span<const ContactEvent> events = world_.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        dispatch(events[i]);
    }
}

void PhysicsSystem::beforeDraw() {
    const float fraction = engine_.time().stepFraction();
    for (Rigidbody* body : bodies_) {
        body->placeForDrawing(steps_, fraction);
    }
}

void PhysicsSystem::dispatch(const ContactEvent& event) {
    // Events carry serials instead of pointers. If an earlier handler destroyed one of the
    // colliders, the lookup gives null and the event is dropped.
    const PhysicsCollider* pa = world_.findCollider(event.a);
    const PhysicsCollider* pb = world_.findCollider(event.b);
    if (pa == nullptr || pb == nullptr || pa->owner() == nullptr || pb->owner() == nullptr) {
        return;
    }
    const Handle<Collider> a(pa->owner());
    const Handle<Collider> b(pb->owner());
    switch (event.type) {
    case ContactEvent::Type::TriggerEnter: {
        const auto enter = [](Component& c, Collider& other) { c.onTriggerEnter(other); };
        deliver(a, b, HookTriggers, enter);
        deliver(b, a, HookTriggers, enter);
        return;
    }
    case ContactEvent::Type::TriggerStay: {
        const auto stay = [](Component& c, Collider& other) { c.onTriggerStay(other); };
        deliver(a, b, HookTriggers, stay);
        deliver(b, a, HookTriggers, stay);
        return;
    }
    case ContactEvent::Type::TriggerExit: {
        const auto exit = [](Component& c, Collider& other) { c.onTriggerExit(other); };
        deliver(a, b, HookTriggers, exit);
        deliver(b, a, HookTriggers, exit);
        return;
    }
    case ContactEvent::Type::CollisionEnter:
        break;
    }
    // Both sides' views are kept from event to event, their contact lists with them.
    const auto view = [](Collision& seen, const Handle<Collider>& other, const Vec3& relative,
                         std::span<const ContactPoint> points) {
        seen.collider = other.get();
        seen.rigidbody = other->attachedRigidbody();
        seen.object = &other->object();
        seen.relativeVelocity = relative;
        // Copying into the kept list reuses its capacity, so a collision event normally needs no
        // allocation.
        seen.contacts.assign(points.begin(), points.end());
    };
    // Each side sees the other's velocity minus its own. With A at rest and B falling at (0, -5,
    // 0), A is told (0, -5, 0) and B is told (0, 5, 0).
    view(seenByA_, b, event.velocityB - event.velocityA, event.points);
    view(seenByB_, a, event.velocityA - event.velocityB, event.points);
    // The event's normals point towards A. They are flipped for B, so that each side gets normals
    // pointing towards itself.
    for (ContactPoint& p : seenByB_.contacts) {
        p.normal = -p.normal;
    }
    // The views are members that the next collision event overwrites, so their contents hold only
    // while the handlers of this event run.
    deliver(a, b, HookCollisions,
            [this](Component& c, Collider&) { c.onCollisionEnter(seenByA_); });
    deliver(b, a, HookCollisions,
            [this](Component& c, Collider&) { c.onCollisionEnter(seenByB_); });
}

void PhysicsSystem::detachFrom(Rigidbody& body) {
    for (Collider* c : colliders_) {
        if (c->body_ == &body) {
            // The link is cleared before attachToBody runs, so the collider no longer refers to
            // the departing body while it is placed anew.
            c->body_ = nullptr;
            c->attachToBody();
        }
    }
    for (WheelCollider* w : wheels_) {
        if (w->body_ == &body) {
            w->detach();
        }
    }
}

std::optional<RaycastHit> PhysicsSystem::convert(const std::optional<PhysicsHit>& hit) const {
    if (!hit) {
        return std::nullopt;
    }
    // The collider is null when the physics collider that was hit has no component as its owner.
    return RaycastHit{hit->point, hit->normal, hit->distance, hit->collider->owner()};
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask) {
    return convert(world_.raycast(origin, direction, maxDistance, layerMask));
}

std::optional<RaycastHit> PhysicsSystem::linecast(const Vec3& start, const Vec3& end,
                                                  std::uint32_t layerMask) {
    return convert(world_.linecast(start, end, layerMask));
}

std::span<const RaycastHit> PhysicsSystem::sphereCastAll(const Vec3& origin, float radius,
                                                         const Vec3& direction, float maxDistance,
                                                         std::uint32_t layerMask) {
    castHits_.clear();
    for (const PhysicsHit& h :
         world_.sphereCastAll(origin, radius, direction, maxDistance, layerMask)) {
        // The world's hits are translated one for one, so its order, nearest first, carries over.
        castHits_.push_back({h.point, h.normal, h.distance, h.collider->owner()});
    }
    return castHits_;
}

std::span<Collider* const> PhysicsSystem::overlapSphere(const Vec3& centre, float radius,
                                                        std::uint32_t layerMask) {
    overlapping_.clear();
    for (PhysicsCollider* c : world_.overlapSphere(centre, radius, layerMask)) {
        overlapping_.push_back(c->owner());
    }
    return overlapping_;
}

} // namespace tw
