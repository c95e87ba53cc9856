#pragma once

#include "engine/physics/PhysicsMath.h"

#include <cstdint>

namespace tw {

template <class S> class StructFields;

class PhysicsBody;
class PhysicsCollider;
class PhysicsWorld;

// How a tyre holds the ground along one direction: it grips up to `peak` times its load and, once
// pushed past that, slides with `sliding` times its load until the demand drops back below that.
// `stiffness` scales both; finite grip is what lets a vehicle slide instead of running on rails.
struct WheelFriction {
    float peak = 1.0f;
    float sliding = 0.75f;
    float stiffness = 1.0f;

    static void describe(StructFields<WheelFriction>& f);
};

struct WheelSettings {
    // Wheel centre at full compression, in the body object's frame; the suspension extends
    // down the body's -Y from there.
    Vec3 centre{0.0f};
    float radius = 0.5f;
    float mass = 20.0f; // of the wheel alone: sets how fast it spins up in the air
    float suspensionDistance = 0.3f;
    float spring = 35000.0f; // N per metre of compression past the target
    float damper = 4500.0f;  // N per m/s of compression speed
    // Where the spring is relaxed: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;
    WheelFriction forwardFriction{1.0f, 0.5f, 1.0f};
    WheelFriction sidewaysFriction{1.0f, 0.75f, 1.0f};
};

// Where a grounded wheel touches and how its tyre slips there.
struct WheelGround {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};
    Vec3 sidewaysDir{0.0f};
    float force = 0.0f;        // suspension load, newtons
    float forwardSlip = 0.0f;  // tyre surface speed minus ground speed along forwardDir, m/s
    float sidewaysSlip = 0.0f; // ground speed across the tyre, m/s
};

struct WheelContact : WheelGround {
    PhysicsCollider* collider = nullptr;
};

// A wheel made of a suspension ray cast from the body: a spring and damper hold the body up, and
// tyre friction is solved as velocity impulses on the body before each step (with the step's
// gravity already counted, so a braked vehicle does not creep). A gripping wheel rolls with the
// ground; one driven or braked past its grip spins up or locks. Created by PhysicsWorld.
class RaycastWheel {
public:
    RaycastWheel(const RaycastWheel&) = delete;
    RaycastWheel& operator=(const RaycastWheel&) = delete;

    PhysicsBody& body() const { return m_body; }
    const WheelSettings& settings() const { return m_settings; }
    void setSettings(const WheelSettings& settings) { m_settings = settings; }
    void setLayer(int layer) { m_layer = layer; }

    float motorTorque() const { return m_motorTorque; }
    void setMotorTorque(float torque) { m_motorTorque = torque; }
    float brakeTorque() const { return m_brakeTorque; }
    void setBrakeTorque(float torque) { m_brakeTorque = torque; }
    float steerAngle() const { return m_steerAngle; } // degrees, positive turns towards +X
    void setSteerAngle(float degrees) { m_steerAngle = degrees; }

    float rpm() const;
    bool isGrounded() const { return m_grounded; }
    // False, with `contact` emptied, while the wheel is in the air.
    bool groundContact(WheelContact& contact) const;
    // Where the wheel model goes: following the suspension, steering and spin.
    Pose worldPose() const;

private:
    friend class PhysicsWorld;

    RaycastWheel(PhysicsWorld& world, PhysicsBody& body, const WheelSettings& settings, int layer);

    // Every wheel of `body` before the step: suspension and friction as impulses on the body.
    static void solve(PhysicsWorld& world, PhysicsBody& body, float dt);
    void castSuspension(PhysicsWorld& world);
    void afterStep(float dt);

    struct Solve; // per-step working state, see RaycastWheel.cpp

    PhysicsWorld& m_world;
    PhysicsBody& m_body;
    WheelSettings m_settings;
    int m_layer = 0;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;
    float m_steerAngle = 0.0f;

    bool m_grounded = false;
    float m_extension = 0.0f;    // how far the wheel hangs below full compression
    float m_angularSpeed = 0.0f; // radians per second about the axle
    float m_spin = 0.0f;         // accumulated spin angle
    bool m_slidingForward = false;
    bool m_slidingSideways = false;
    WheelContact m_contact;
    std::uint64_t m_groundSerial = 0;
};

} // namespace tw
