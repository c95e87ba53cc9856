#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RaycastWheel.h"

#include <cstdint>

namespace tw {

class Collider;
class PhysicsSystem;
class Rigidbody;

// The suspension's spring, as scene data gives it; the defaults are the physics wheel's.
struct SuspensionSpring {
    float spring = WheelSettings{}.spring;
    float damper = WheelSettings{}.damper;
    float targetPosition = WheelSettings{}.targetPosition; // 0 fully extended, 1 fully compressed

    static void describe(StructFields<SuspensionSpring>& f);
};

// What a grounded wheel stands on.
struct WheelHit : WheelGround {
    Collider* collider = nullptr;
};

// One wheel of a vehicle: a suspension and tyre working on the nearest Rigidbody above it.
// Its object marks the wheel's centre at full compression (plus `center`) and is expected to be
// aligned with the body; the suspension extends down the body's -Y. Motor and brake torque and the
// steer angle (degrees, positive to the right) are inputs, held by the physics wheel while there is
// one (the vehicle kit drives that directly); rpm, grounding and the ground contact are outputs of
// the last physics step. The wheel model is placed from getWorldPose.
class WheelCollider : public Component {
    TW_COMPONENT(WheelCollider)
public:
    static void describe(TypeBuilder<WheelCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float mass() const { return mass_; }
    void setMass(float mass);
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance);
    const SuspensionSpring& suspensionSpring() const { return suspensionSpring_; }
    void setSuspensionSpring(const SuspensionSpring& spring);
    const WheelFriction& forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(const WheelFriction& friction);
    const WheelFriction& sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(const WheelFriction& friction);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    float motorTorque() const { return wheel_ != nullptr ? wheel_->motorTorque() : motorTorque_; }
    void setMotorTorque(float torque);
    float brakeTorque() const { return wheel_ != nullptr ? wheel_->brakeTorque() : brakeTorque_; }
    void setBrakeTorque(float torque);
    float steerAngle() const { return wheel_ != nullptr ? wheel_->steerAngle() : steerAngle_; }
    void setSteerAngle(float degrees);

    float rpm() const;
    bool isGrounded() const;
    // False, with `hit` emptied, while the wheel is in the air or has no body.
    bool groundContact(WheelHit& hit) const;
    // Where the wheel model goes; the object's own placement without a body.
    void getWorldPose(Vec3& position, Quat& rotation) const;

    // The Bullet side while the wheel has a body, else null.
    RaycastWheel* physicsWheel() const { return wheel_; }
    Rigidbody* attachedRigidbody() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    WheelSettings settings() const;
    void applySettings();
    void attachToBody();
    void detach();
    void syncFromScene();

    Vec3 center_{0.0f};
    float radius_ = WheelSettings{}.radius;
    float mass_ = WheelSettings{}.mass;
    float suspensionDistance_ = WheelSettings{}.suspensionDistance;
    SuspensionSpring suspensionSpring_;
    WheelFriction forwardFriction_ = WheelSettings{}.forwardFriction;
    WheelFriction sidewaysFriction_ = WheelSettings{}.sidewaysFriction;
    // The inputs while there is no physics wheel; it takes them over when it is made.
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    RaycastWheel* wheel_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t syncStamp() const;
    std::uint64_t stamp_ = 0;
};

} // namespace tw
