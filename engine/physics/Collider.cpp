/*
 * Keeps a collider component and its counterpart in the physics world in step. Enabling builds the
 * counterpart if there is none, attaches it to the nearest body and switches it on; disabling only
 * switches it off, so it is kept for the next enable. A changed shape or scale destroys and
 * rebuilds it, while a mere move goes through attachToBody. The physics_ pointer is null whenever
 * nothing is built, so most methods test it first.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace tw {

namespace {

// Relative placements closer than this are the same; rounding from parents must not rebuild.
constexpr float kPoseTolerance = 1e-4f;

Pose worldPose(const Transform& t) {
    return {t.position(), t.rotation()};
}

// Undoes the base's rotation after subtracting its position: with an unrotated base at x = 10, a
// pose at x = 12 becomes x = 2.
Pose relativeTo(const Pose& base, const Pose& p) {
    const Quat inverse = glm::inverse(base.rotation);
    return {inverse * (p.position - base.position), inverse * p.rotation};
}

bool samePose(const Pose& a, const Pose& b) {
    // Unit quaternions a fraction of a degree apart have a dot product within 1e-6 of one.
    return glm::length(a.position - b.position) < kPoseTolerance &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-6f;
}

} // namespace

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics_ != nullptr) {
        physics_->world().setColliderTrigger(*physics_, trigger);
    }
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::onEnable() {
    if (physics_ == nullptr) {
        build();
    }
    attachToBody();
    if (physics_ != nullptr) {
        physics_->world().setColliderEnabled(*physics_, true);
    }
    // Taken after attachToBody, since the stamp is measured relative to body_.
    stamp_ = syncStamp();
}

void Collider::onDisable() {
    if (physics_ != nullptr) {
        physics_->world().setColliderEnabled(*physics_, false);
    }
}

void Collider::onDestroy() {
    release();
}

void Collider::build() {
    if (!hasShape()) {
        return;
    }
    ColliderSpec colliderSpec;
    colliderSpec.shape = shapeDesc();
    colliderSpec.scale = transform().lossyScale();
    colliderSpec.centre = center_;
    colliderSpec.trigger = isTrigger_;
    colliderSpec.layer = object().layer();
    std::string error;
    physics_ = engine().part<PhysicsSystem>().world().createCollider(
        colliderSpec, worldPose(transform()), &error);
    builtScale_ = colliderSpec.scale;
    if (physics_ == nullptr) {
        log().error(typeInfo().name() + " on " + object().path() + " is left out: " + error);
        return;
    }
    physics_->setOwner(this);
    // A failed build can leave body_ set by attachToBody; clearing it makes the next attach count
    // as a change.
    body_ = nullptr;
    engine().part<PhysicsSystem>().add(*this);
}

// The system must drop this component and the world its collider before the pointer is cleared; a
// second call does nothing more.
void Collider::release() {
    if (physics_ != nullptr) {
        engine().part<PhysicsSystem>().remove(*this);
        physics_->world().destroyCollider(*physics_);
        physics_ = nullptr;
    }
    body_ = nullptr;
}

void Collider::shapeChanged() {
    if (physics_ == nullptr && !isActiveAndEnabled()) {
        return; // built when next enabled
    }
    // Read before release() discards the old state. With nothing built, the check above has
    // already established that the component is active, so it counts as enabled.
    const bool enabled = physics_ == nullptr || physics_->isEnabled();
    release();
    build();
    attachToBody();
    if (physics_ != nullptr && enabled) {
        physics_->world().setColliderEnabled(*physics_, true);
    }
}

void Collider::attachToBody() {
    Rigidbody* body = Rigidbody::nearest(object());
    const bool moved = body != body_;
    body_ = body;
    if (physics_ == nullptr) {
        return;
    }
    PhysicsWorld& world = physics_->world();
    if (body == nullptr) {
        if (moved || physics_->body() != nullptr) {
            world.attachCollider(*physics_, nullptr, Pose{});
        }
        world.moveCollider(*physics_, worldPose(transform()));
        return;
    }
    const Pose inBody = relativeTo(worldPose(body->transform()), worldPose(transform()));
    // The physics body is compared too, because the same Rigidbody may hold a different one than
    // the collider was attached to.
    if (moved || physics_->body() != body->physicsBody()) {
        world.attachCollider(*physics_, body->physicsBody(), inBody);
    } else if (!samePose(inBody, physics_->poseInBody())) {
        world.moveColliderInBody(*physics_, inBody);
    }
}

std::uint64_t Collider::syncStamp() const {
    // A collider riding in its body moves with it: only a change between the two (its own
    // placement or scale, or an object in between) places it again.
    return transform().changeStampBelow(body_ != nullptr ? &body_->transform() : nullptr);
}

void Collider::syncFromScene() {
    if (physics_ == nullptr || !isActiveAndEnabled()) {
        return;
    }
    if (object().layer() != physics_->layer()) {
        physics_->world().setColliderLayer(*physics_, object().layer());
    }
    const std::uint64_t stamp = syncStamp();
    if (stamp == stamp_) {
        return;
    }
    stamp_ = stamp;
    const Vec3 scale = transform().lossyScale();
    // Scale is baked into the shape, so a change needs a rebuild, which also places the collider
    // again.
    if (glm::length(scale - builtScale_) > kPoseTolerance) {
        shapeChanged();
        return;
    }
    attachToBody();
}

} // namespace tw
