#pragma once

#include "engine/physics/PhysicsMath.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;

namespace tw {

class PhysicsCollider;
class PhysicsWorld;
class RaycastWheel;
class Rigidbody;

enum class ForceMode {
    Force,          // mass-dependent, spread over the physics step
    Acceleration,   // mass-independent, spread over the physics step
    Impulse,        // mass-dependent, at once
    VelocityChange, // mass-independent, at once
};

// Axis locks as a bit mask, the values scene data uses: mask 26 holds position X and Z and the
// rotation about X.
enum BodyConstraint : int {
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

// A rigid body: a Bullet body whose compound shape holds the solid colliders attached to it.
// Its centre of mass follows the colliders (volume-weighted) unless set. Axis locks are in world
// axes. Created and destroyed by PhysicsWorld.
class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    std::uint64_t serial() const { return m_serial; }
    bool isEnabled() const { return m_enabled; }

    // The component this body belongs to; null for bodies made without one.
    Rigidbody* owner() const { return m_owner; }
    void setOwner(Rigidbody* owner) { m_owner = owner; }

    float mass() const { return m_mass; }
    void setMass(float mass);
    float drag() const { return m_drag; }
    void setDrag(float drag) { m_drag = drag; }
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag) { m_angularDrag = drag; }
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    // A kinematic body ignores forces and gravity and stays where it is unless moved by hand.
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool on);
    int constraints() const { return m_constraints; }
    void setConstraints(int mask);

    // Centre of mass in the object's frame.
    Vec3 centreOfMass() const;
    void setCentreOfMass(const Vec3& local);
    void resetCentreOfMass();
    Vec3 worldCentreOfMass() const;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    // Velocity of a world point moving with the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                           ForceMode mode = ForceMode::Force);

    // Placement of the body's object. Setting it teleports the body; its velocity is kept.
    Pose objectPose() const;
    void setObjectPose(const Pose& pose);

    bool isSleeping() const;
    void wakeUp();

    btRigidBody& bullet() { return *m_body; }
    const btRigidBody& bullet() const { return *m_body; }
    const std::vector<PhysicsCollider*>& solidColliders() const { return m_solids; }
    const std::vector<RaycastWheel*>& wheels() const { return m_wheels; }

private:
    friend class PhysicsWorld;

    PhysicsBody(PhysicsWorld& world, std::uint64_t serial, const Pose& pose);

    // Rebuilds the compound, centre of mass and inertia after colliders or mass changed.
    void rebuild();
    void applyMassProperties();
    void applyFactors();
    void placeTriggers();
    // Layers of the solid colliders, one bit each.
    std::uint32_t layerBits() const { return m_layerBits; }
    bool isDynamic() const { return !m_kinematic; }

    PhysicsWorld& m_world;
    std::uint64_t m_serial;
    btCompoundShape m_compound;
    std::unique_ptr<btRigidBody> m_body;
    btTransform m_comFrame;                 // the Bullet body's frame in the object's frame
    std::vector<PhysicsCollider*> m_solids; // index = child index in m_compound
    std::vector<PhysicsCollider*> m_triggers;
    std::vector<RaycastWheel*> m_wheels;
    Rigidbody* m_owner = nullptr;
    btVector3 m_lockedPosition; // where locked position axes are held
    btVector3 m_velocityBeforeStep;
    btVector3 m_inertia;
    Vec3 m_centreOfMass{0.0f};
    std::uint32_t m_layerBits = 0;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    int m_constraints = 0;
    bool m_useGravity = true;
    bool m_kinematic = false;
    bool m_autoCentreOfMass = true;
    bool m_enabled = false;
};

} // namespace tw
