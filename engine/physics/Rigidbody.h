#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsBody.h"

#include <cstdint>

namespace tw {

class PhysicsSystem;

// A simulated body: it carries the colliders on its object and below it (down to any other
// Rigidbody), is pulled by gravity, pushed by forces and contacts, and moves its object after
// every physics step. Moving the object by hand teleports the body. A kinematic body stays where
// its object is put. Settings may be changed at any time.
class Rigidbody : public Component {
    TW_COMPONENT(Rigidbody)
public:
    static void describe(TypeBuilder<Rigidbody>& t);

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    // Axis locks, a mask of BodyConstraint bits (26 holds position X and Z and rotation X).
    int constraints() const { return constraints_; }
    void setConstraints(int mask);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    // In the object's frame; follows the colliders until set.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    // Forces act on the next physics step; they need the body to be in the world.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` lowered by `upwardsModifier` on Y, at full strength at
    // the centre and falling linearly to nothing at `radius` (0 or less: full strength anywhere).
    void AddExplosionForce(float force, const Vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    // The Bullet side while the component is enabled, else null.
    PhysicsBody* physicsBody() const { return body_; }
    // The enabled body an object's colliders belong to: on the object or the nearest above it.
    static Rigidbody* nearest(const SceneObject& object);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;

    void applySettings();
    // Before each step: a body whose object was moved by hand is put where the object is now.
    void syncFromScene();
    // After step number `step`: the object goes where the body went.
    void writeBack(std::uint64_t step);
    // While drawing: between its pose before and after the last step, if that step moved it.
    void placeForDrawing(std::uint64_t lastStep, float fraction);
    // Asks every collider and wheel below to find its body again.
    void reattachBelow();

    PhysicsBody* body_ = nullptr;
    std::uint64_t stamp_ = 0;
    Pose beforeStep_;
    std::uint64_t movedInStep_ = 0; // 0: no step has moved it
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    bool centerOfMassSet_ = false;
    Vec3 centerOfMass_{0.0f};
};

} // namespace tw
