#pragma once

#include "engine/core/Component.h"
#include "engine/physics/RaycastWheel.h"

#include <cstdint>

namespace tw {

class Collider;
class PhysicsSystem;
class Rigidbody;

// The suspension's spring, as scene data gives it.
struct SuspensionSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f; // 0 fully extended, 1 fully compressed

    static void describe(StructFields<SuspensionSpring>& f);
};

// What a grounded wheel stands on.
struct WheelHit : WheelGround {
    Collider* collider = nullptr;
};

// One wheel of a vehicle: a suspension and tyre working on the nearest Rigidbody above it.
// Its object marks the wheel's centre at full compression (plus `center`) and is expected to be
// aligned with the body; the suspension extends down the body's -Y. Motor and brake torque and the
// steer angle (degrees, positive to the right) are inputs; rpm, grounding and the ground contact
// are outputs of the last physics step. The wheel model is placed from getWorldPose.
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

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }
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
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float suspensionDistance_ = 0.3f;
    SuspensionSpring suspensionSpring_;
    WheelFriction forwardFriction_{1.0f, 0.5f, 1.0f};
    WheelFriction sidewaysFriction_{1.0f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    RaycastWheel* wheel_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::uint64_t stamp_ = 0;
};

} // namespace tw
