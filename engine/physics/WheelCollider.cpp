/*
 * Runs a vehicle wheel component on top of a physics wheel that exists only while the component is
 * attached to an enabled body. Tuning values live in the component and are sent as one settings
 * block whenever one changes. Torques and steering live in the physics wheel while there is one,
 * and in the component's fields between wheels. Attaching creates the wheel and hands those inputs
 * over, and detaching saves them and destroys it. Syncing from the scene repeats the body search
 * or updates the wheel's centre when the object has changed relative to its body.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace tw {

void WheelFriction::describe(StructFields<WheelFriction>& f) {
    f.field("peak", &WheelFriction::peak)
        .field("sliding", &WheelFriction::sliding)
        .field("stiffness", &WheelFriction::stiffness);
}

void SuspensionSpring::describe(StructFields<SuspensionSpring>& f) {
    f.field("spring", &SuspensionSpring::spring)
        .field("damper", &SuspensionSpring::damper)
        .field("targetPosition", &SuspensionSpring::targetPosition);
}

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
    t.field("center", &WheelCollider::center_)
        .field("radius", &WheelCollider::radius_)
        .field("mass", &WheelCollider::mass_)
        .field("suspensionDistance", &WheelCollider::suspensionDistance_)
        .field("suspensionSpring", &WheelCollider::suspensionSpring_)
        .field("forwardFriction", &WheelCollider::forwardFriction_)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction_);
}

// With no wheel the value just waits in its field until attachToBody() builds the settings from
// it. The other tuning setters do the same.
void WheelCollider::setRadius(float radius) {
    radius_ = radius;
    applySettings();
}

void WheelCollider::setMass(float mass) {
    mass_ = mass;
    applySettings();
}

void WheelCollider::setSuspensionDistance(float distance) {
    suspensionDistance_ = distance;
    applySettings();
}

void WheelCollider::setSuspensionSpring(const SuspensionSpring& spring) {
    suspensionSpring_ = spring;
    applySettings();
}

void WheelCollider::setForwardFriction(const WheelFriction& friction) {
    forwardFriction_ = friction;
    applySettings();
}

void WheelCollider::setSidewaysFriction(const WheelFriction& friction) {
    sidewaysFriction_ = friction;
    applySettings();
}

void WheelCollider::setCenter(const Vec3& center) {
    center_ = center;
    applySettings();
}

// Only one place holds the current torque: the wheel if there is one, else the field. While a
// wheel exists the field may be out of date; detach() refreshes it. Brake and steering follow the
// same rule.
void WheelCollider::setMotorTorque(float torque) {
    if (wheel_ != nullptr) {
        wheel_->setMotorTorque(torque);
    } else {
        motorTorque_ = torque;
    }
}

void WheelCollider::setBrakeTorque(float torque) {
    if (wheel_ != nullptr) {
        wheel_->setBrakeTorque(torque);
    } else {
        brakeTorque_ = torque;
    }
}

void WheelCollider::setSteerAngle(float degrees) {
    if (wheel_ != nullptr) {
        wheel_->setSteerAngle(degrees);
    } else {
        steerAngle_ = degrees;
    }
}

float WheelCollider::rpm() const {
    return wheel_ != nullptr ? wheel_->rpm() : 0.0f;
}

bool WheelCollider::isGrounded() const {
    return wheel_ != nullptr && wheel_->isGrounded();
}

bool WheelCollider::groundContact(WheelHit& hit) const {
    WheelContact contact;
    if (wheel_ == nullptr || !wheel_->groundContact(contact)) {
        // Emptied so that a caller who ignores the result does not read an earlier contact.
        hit = WheelHit{};
        return false;
    }
    // Copies just the part both types share. The collider is set separately, because the physics
    // side names its own collider and callers want the component that owns it.
    static_cast<WheelGround&>(hit) = contact;
    hit.collider = contact.collider != nullptr ? contact.collider->owner() : nullptr;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    // Without a wheel there is no suspension, steering or spin to follow, so the plain centre and
    // the object's rotation are given.
    if (wheel_ == nullptr) {
        position = transform().transformPoint(center_);
        rotation = transform().rotation();
        return;
    }
    const Pose pose = wheel_->worldPose();
    position = pose.position;
    rotation = pose.rotation;
}

WheelSettings WheelCollider::settings() const {
    WheelSettings s;
    if (body_ != nullptr) {
        const Transform& bodyTransform = body_->transform();
        // Goes through world space into the body's frame, undoing position and rotation but not
        // scale, as the body's pose has none. For a body at (10, 0, 0) turned 90 degrees about Y,
        // a world centre of (11, 0.5, 2) is offset by (1, 0.5, 2) and becomes (-2, 0.5, 1).
        s.centre = glm::inverse(bodyTransform.rotation()) *
                   (transform().transformPoint(center_) - bodyTransform.position());
    }
    s.radius = radius_;
    s.mass = mass_;
    s.suspensionDistance = suspensionDistance_;
    s.spring = suspensionSpring_.spring;
    s.damper = suspensionSpring_.damper;
    s.targetPosition = suspensionSpring_.targetPosition;
    s.forwardFriction = forwardFriction_;
    s.sidewaysFriction = sidewaysFriction_;
    return s;
}

void WheelCollider::applySettings() {
    if (wheel_ != nullptr) {
        wheel_->setSettings(settings());
    }
}

void WheelCollider::onEnable() {
    engine().part<PhysicsSystem>().add(*this);
    attachToBody();
}

void WheelCollider::onDisable() {
    engine().part<PhysicsSystem>().remove(*this);
    detach();
}

// Can be called repeatedly: with the same body and a live wheel nothing changes, so the wheel
// keeps its spin and contact.
void WheelCollider::attachToBody() {
    Rigidbody* body = Rigidbody::nearest(object());
    if (body == body_ && wheel_ != nullptr) {
        return;
    }
    // Comes before body_ is assigned, because detach() clears it. It also saves the old wheel's
    // inputs, which the new wheel receives below.
    detach();
    // Must be set before settings() is called, which needs it to place the wheel's centre.
    body_ = body;
    if (body == nullptr) {
        return;
    }
    wheel_ = &engine().part<PhysicsSystem>().world().createWheel(*body->physicsBody(), settings(),
                                                                 object().layer());
    wheel_->setMotorTorque(motorTorque_);
    wheel_->setBrakeTorque(brakeTorque_);
    wheel_->setSteerAngle(steerAngle_);
    // The stamp is measured relative to body_, so it is taken again once the body is known.
    stamp_ = syncStamp();
}

void WheelCollider::detach() {
    if (wheel_ != nullptr) {
        // Kept for the next physics wheel, so switching a vehicle off and on keeps its inputs.
        motorTorque_ = wheel_->motorTorque();
        brakeTorque_ = wheel_->brakeTorque();
        steerAngle_ = wheel_->steerAngle();
        // Comes after the inputs are read, as the wheel is gone from here on.
        engine().part<PhysicsSystem>().world().destroyWheel(*wheel_);
        wheel_ = nullptr;
    }
    body_ = nullptr;
}

std::uint64_t WheelCollider::syncStamp() const {
    // As a collider's: the body moving carries its wheels along.
    return transform().changeStampBelow(body_ != nullptr ? &body_->transform() : nullptr);
}

void WheelCollider::syncFromScene() {
    const std::uint64_t stamp = syncStamp();
    // A component without a wheel goes past this even when nothing moved, so it picks up a body
    // that appears later.
    if (stamp == stamp_ && wheel_ != nullptr) {
        return;
    }
    stamp_ = stamp;
    // Moving the object under another parent can change which body is nearest; the wheel is then
    // rebuilt there.
    if (Rigidbody::nearest(object()) != body_ || wheel_ == nullptr) {
        attachToBody();
        return;
    }
    wheel_->setLayer(object().layer());
    const Vec3 centre = settings().centre;
    // Compared with the centre the wheel is using, so small shifts add up until they count. A
    // shift of 0.00005 is ignored as rounding, while 0.01 sends the settings again.
    if (glm::length(centre - wheel_->settings().centre) > 1e-4f) {
        applySettings();
    }
}

} // namespace tw
