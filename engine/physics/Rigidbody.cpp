/*
 * Ties a scene component to a simulated body in the physics world. The component's fields hold the
 * settings, and each setter also passes its value on when a body exists. The first enable creates
 * the body, disabling only switches it off, and destruction gives it back to the world. Around a
 * step, moves made to the object go into the body, the body's result comes back to the object, and
 * drawing blends between the two poses. Those three share a change stamp that tells this class's
 * own writes from moves made elsewhere.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/WheelCollider.h"

#include <algorithm>

namespace tw {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("constraints", &Rigidbody::constraints_);
}

// The search starts at the object itself, so a body there wins over one on a parent. A body that
// is switched off is passed over and the walk goes on upwards, which lets its colliders join the
// next enabled body above. The body_ test skips a component that has not been enabled yet or is
// being destroyed.
Rigidbody* Rigidbody::nearest(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const SceneObject& on = t->object();
        for (std::size_t i = 0; i < on.componentCount(); ++i) {
            // Destroyed components are never active and enabled.
            auto* body = dynamic_cast<Rigidbody*>(&on.component(i));
            if (body != nullptr && body->body_ != nullptr && body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

// The field keeps the value for a body created later. A body that exists gets it at once, even
// while disabled, which is why onEnable() need not send the settings again. The setters down to
// setConstraints() work the same way.
void Rigidbody::setMass(float mass) {
    mass_ = mass;
    if (body_ != nullptr) {
        body_->setMass(mass);
    }
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    if (body_ != nullptr) {
        body_->setDrag(drag);
    }
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_ != nullptr) {
        body_->setAngularDrag(drag);
    }
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (body_ != nullptr) {
        body_->setUseGravity(on);
    }
}

void Rigidbody::setKinematic(bool on) {
    isKinematic_ = on;
    if (body_ != nullptr) {
        body_->setKinematic(on);
    }
}

void Rigidbody::setConstraints(int mask) {
    constraints_ = mask;
    if (body_ != nullptr) {
        body_->setConstraints(mask);
    }
}

Vec3 Rigidbody::velocity() const {
    return body_ != nullptr ? body_->velocity() : Vec3(0.0f);
}

// There is no field behind this, so a velocity set before the first enable is dropped, not kept
// for later.
void Rigidbody::setVelocity(const Vec3& v) {
    if (body_ != nullptr) {
        body_->setVelocity(v);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ != nullptr ? body_->angularVelocity() : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (body_ != nullptr) {
        body_->setAngularVelocity(w);
    }
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    return body_ != nullptr ? body_->pointVelocity(worldPoint) : Vec3(0.0f);
}

Vec3 Rigidbody::centerOfMass() const {
    return body_ != nullptr ? body_->centreOfMass() : centerOfMass_;
}

// The flag separates a chosen centre from the default one, so that applySettings() leaves a new
// body to work out its own unless one was set here.
void Rigidbody::setCenterOfMass(const Vec3& local) {
    centerOfMassSet_ = true;
    centerOfMass_ = local;
    if (body_ != nullptr) {
        body_->setCentreOfMass(local);
    }
}

void Rigidbody::resetCenterOfMass() {
    centerOfMassSet_ = false;
    if (body_ != nullptr) {
        body_->resetCentreOfMass();
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return body_ != nullptr ? body_->worldCentreOfMass() : transform().position();
}

// Without a body the force is lost; nothing queues it for a later enable.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (body_ != nullptr) {
        body_->addForce(force, mode);
    }
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (body_ != nullptr) {
        body_->addForceAtPosition(force, worldPoint, mode);
    }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (body_ != nullptr) {
        body_->addTorque(torque, mode);
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (body_ != nullptr) {
        body_->addExplosionForce(force, centre, radius, upwardsModifier, mode);
    }
}

bool Rigidbody::isSleeping() const {
    return body_ != nullptr && body_->isSleeping();
}

void Rigidbody::wakeUp() {
    if (body_ != nullptr) {
        body_->wakeUp();
    }
}

// Needs body_ to be set; onEnable() calls it just after creating the body.
void Rigidbody::applySettings() {
    body_->setMass(mass_);
    body_->setDrag(drag_);
    body_->setAngularDrag(angularDrag_);
    body_->setUseGravity(useGravity_);
    body_->setKinematic(isKinematic_);
    body_->setConstraints(constraints_);
    if (centerOfMassSet_) {
        body_->setCentreOfMass(centerOfMass_);
    }
}

void Rigidbody::onEnable() {
    PhysicsSystem& system = engine().part<PhysicsSystem>();
    const Pose pose{transform().position(), transform().rotation()};
    if (body_ == nullptr) {
        body_ = &system.world().createBody(pose);
        body_->setOwner(this);
        applySettings();
    } else {
        // The same body returns with the settings it already has. Its pose is set again because
        // the object may have moved while the body was off.
        system.world().setBodyEnabled(*body_, true);
        body_->setObjectPose(pose);
    }
    // Taken after the pose was handed over, so the next syncFromScene() does not see it as a move.
    stamp_ = transform().worldChangeStamp();
    system.add(*this);
    // Must follow the creation above, since nearest() ignores a component whose body_ is null.
    reattachBelow();
}

void Rigidbody::onDisable() {
    PhysicsSystem& system = engine().part<PhysicsSystem>();
    system.remove(*this);
    // The body is switched off but kept, so body_ stays set until onDestroy().
    system.world().setBodyEnabled(*body_, false);
    reattachBelow();
}

void Rigidbody::onDestroy() {
    if (body_ == nullptr) {
        return;
    }
    PhysicsSystem& system = engine().part<PhysicsSystem>();
    PhysicsBody* gone = body_;
    // Cleared before anything is detached, so that a search through nearest() can no longer return
    // this component. The body itself is destroyed last, once detachFrom() has run.
    body_ = nullptr;
    system.detachFrom(*this);
    system.world().destroyBody(*gone);
}

// Searches the whole subtree, including parts that belong to another body further down; those find
// their nearer body again.
void Rigidbody::reattachBelow() {
    object().forEachComponentInChildren<Collider>([](Collider& c) {
        if (c.isActiveAndEnabled()) {
            c.attachToBody();
        }
    });
    object().forEachComponentInChildren<WheelCollider>([](WheelCollider& w) {
        if (w.isActiveAndEnabled()) {
            w.attachToBody();
        }
    });
}

void Rigidbody::syncFromScene() {
    const std::uint64_t stamp = transform().worldChangeStamp();
    // If writeBack() left the stamp at 41 and something then moves the object, the stamp differs
    // and the body is teleported. While it is still 41 the body keeps its own simulated pose.
    if (stamp != stamp_) {
        body_->setObjectPose({transform().position(), transform().rotation()});
        stamp_ = stamp;
    }
}

void Rigidbody::writeBack(std::uint64_t step) {
    // Must be read before the transform is overwritten below: it is the starting pose for
    // placeForDrawing().
    beforeStep_ = {transform().position(), transform().rotation()};
    movedInStep_ = step;
    const Pose pose = body_->objectPose();
    transform().setPositionAndRotation(pose.position, pose.rotation);
    // Read again after our own write. With the old stamp, the next syncFromScene() would take the
    // step's result for a move by hand, and placeForDrawing() would skip the object.
    stamp_ = transform().worldChangeStamp();
}

void Rigidbody::placeForDrawing(std::uint64_t lastStep, float fraction) {
    // Only what the last step moved, and not what was put somewhere by hand since.
    if (movedInStep_ != lastStep || transform().worldChangeStamp() != stamp_) {
        return;
    }
    // A fraction of 0 gives the pose before the step and 1 the pose after it. With x going from 2
    // to 4, a fraction of 0.25 draws at 2.5.
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    engine().drawn().place(transform(), glm::mix(beforeStep_.position, transform().position(), t),
                           glm::slerp(beforeStep_.rotation, transform().rotation(), t));
}

} // namespace tw
