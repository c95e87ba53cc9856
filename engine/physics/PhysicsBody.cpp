/*
 * Wraps a Bullet rigid body whose origin is its centre of mass, while callers place the object
 * itself; m_comFrame converts between the two. Changes to mass or centre of mass go through
 * rebuild(), which works out the compound shape, centre and inertia again and ends in
 * applyMassProperties(). That sets Bullet's mass, axis factors and gravity in turn. While
 * kinematic, the body reports zero velocity and ignores forces and velocity changes.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/BulletTags.h"
#include "engine/physics/ExplosionPush.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>

namespace tw {

namespace {

// Smallest mass a body may have; a zero mass would make Bullet treat it as static.
constexpr float kMinimumMass = 1e-7f;

// Bullet stores only the inverse inertia, so it is inverted back here. An inverse with a zero
// determinant cannot be, and identity stands in for it.
btMatrix3x3 worldInertia(const btRigidBody& body) {
    const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
    return inverse.determinant() != 0.0f ? inverse.inverse() : btMatrix3x3::getIdentity();
}

} // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, std::uint64_t serial, const Pose& pose)
    : m_world(world), m_serial(serial), m_comFrame(btTransform::getIdentity()),
      m_lockedPosition(toBt(pose.position)), m_velocityBeforeStep(0, 0, 0), m_inertia(1, 1, 1) {
    btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, &m_compound, m_inertia);
    info.m_startWorldTransform = toBt(pose);
    info.m_linearDamping = 0.0f; // drag is applied by the world, per step
    info.m_angularDamping = 0.0f;
    m_body = std::make_unique<btRigidBody>(info);
    bullet_tag::tag(*m_body, this);
    // Replaces the starting inertia of (1, 1, 1) with one worked out for the mass, while keeping
    // the given pose.
    rebuild();
}

PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::setMass(float mass) {
    m_mass = std::max(mass, kMinimumMass);
    // Inertia scales with mass, so both are worked out again.
    rebuild();
}

// The flag stops Bullet from giving the body the world's gravity when it is added or when that
// gravity changes. Without it, the zero set here could be overwritten.
void PhysicsBody::setUseGravity(bool on) {
    m_useGravity = on;
    if (on) {
        m_body->setFlags(m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(m_world.bullet().getGravity());
    } else {
        m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(btVector3(0, 0, 0));
    }
    wakeUp();
}

void PhysicsBody::setKinematic(bool on) {
    if (on == m_kinematic) {
        return;
    }
    m_kinematic = on;
    if (on) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
    }
    applyMassProperties();
    // Bullet sorts bodies into moving and static ones as they are added, so this must follow the
    // new flags.
    m_world.reinsertBody(*this);
}

void PhysicsBody::setConstraints(int mask) {
    m_constraints = mask & (FreezePosition | FreezeRotation);
    m_lockedPosition = m_body->getCenterOfMassPosition();
    applyFactors();
    // Setting the velocities again runs them through the new factors and drops motion on axes just
    // frozen: (3, 4, 0) with Y frozen becomes (3, 0, 0).
    setVelocity(velocity());
    setAngularVelocity(angularVelocity());
}

void PhysicsBody::applyFactors() {
    const auto free = [this](int bit) { return (m_constraints & bit) != 0 ? 0.0f : 1.0f; };
    m_body->setLinearFactor(
        btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
    m_body->setAngularFactor(
        btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
}

Vec3 PhysicsBody::centreOfMass() const {
    return toVec3(m_comFrame.getOrigin());
}

// The given point holds through later rebuilds, whatever the colliders are, until
// resetCentreOfMass().
void PhysicsBody::setCentreOfMass(const Vec3& local) {
    m_autoCentreOfMass = false;
    m_centreOfMass = local;
    rebuild();
}

void PhysicsBody::resetCentreOfMass() {
    m_autoCentreOfMass = true;
    rebuild();
}

Vec3 PhysicsBody::worldCentreOfMass() const {
    return toVec3(m_body->getCenterOfMassPosition());
}

Vec3 PhysicsBody::velocity() const {
    return m_kinematic ? Vec3(0.0f) : toVec3(m_body->getLinearVelocity());
}

void PhysicsBody::setVelocity(const Vec3& v) {
    if (m_kinematic) {
        return;
    }
    m_body->setLinearVelocity(toBt(v) * m_body->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (v != Vec3(0.0f)) {
        wakeUp();
    }
}

Vec3 PhysicsBody::angularVelocity() const {
    return m_kinematic ? Vec3(0.0f) : toVec3(m_body->getAngularVelocity());
}

void PhysicsBody::setAngularVelocity(const Vec3& w) {
    if (m_kinematic) {
        return;
    }
    m_body->setAngularVelocity(toBt(w) * m_body->getAngularFactor());
    if (w != Vec3(0.0f)) {
        wakeUp();
    }
}

// Adds the turning part to the linear velocity; Bullet expects the point as an offset from the
// centre of mass along world axes. A body only spinning at (0, 2, 0) has velocity (0, 0, -2) at
// offset (1, 0, 0).
Vec3 PhysicsBody::pointVelocity(const Vec3& worldPoint) const {
    if (m_kinematic) {
        return Vec3(0.0f);
    }
    return toVec3(
        m_body->getVelocityInLocalPoint(toBt(worldPoint) - m_body->getCenterOfMassPosition()));
}

// Forces add up until the next simulation step, while impulses change the velocity at once. The
// two modes that disregard mass multiply by it first, to cancel Bullet's division: with mass 4, a
// velocity change of 2 is sent as an impulse of 8.
void PhysicsBody::addForce(const Vec3& force, ForceMode mode) {
    if (m_kinematic || force == Vec3(0.0f)) {
        return;
    }
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        m_body->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        m_body->applyCentralForce(f * m_mass);
        break;
    case ForceMode::Impulse:
        m_body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        m_body->applyCentralImpulse(f * m_mass);
        break;
    }
    wakeUp();
}

void PhysicsBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (m_kinematic || force == Vec3(0.0f)) {
        return;
    }
    // Bullet takes the point relative to the centre of mass; the longer this arm, the more the
    // push turns the body.
    const btVector3 arm = toBt(worldPoint) - m_body->getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        m_body->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        m_body->applyForce(f * m_mass, arm);
        break;
    case ForceMode::Impulse:
        m_body->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        m_body->applyImpulse(f * m_mass, arm);
        break;
    }
    wakeUp();
}

void PhysicsBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (m_kinematic || torque == Vec3(0.0f)) {
        return;
    }
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        m_body->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Multiplying by the inertia cancels the inverse inertia Bullet applies, so the vector
        // acts as an angular acceleration.
        m_body->applyTorque(worldInertia(*m_body) * t);
        break;
    case ForceMode::Impulse:
        m_body->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        m_body->applyTorqueImpulse(worldInertia(*m_body) * t);
        break;
    }
    wakeUp();
}

void PhysicsBody::addExplosionForce(float force, const Vec3& centre, float radius,
                                    float upwardsModifier, ForceMode mode) {
    // Applied at the centre of mass, so the blast moves the body without spinning it.
    addForce(explosionPush(force, centre, radius, upwardsModifier, worldCentreOfMass()), mode);
}

// Takes the centre of mass offset back out: with an offset of (0, 1, 0), an unturned body at (0,
// 5, 0) means an object at (0, 4, 0).
Pose PhysicsBody::objectPose() const {
    return toPose(m_body->getWorldTransform() * m_comFrame.inverse());
}

void PhysicsBody::setObjectPose(const Pose& pose) {
    const btTransform placed = toBt(pose) * m_comFrame;
    m_body->setCenterOfMassTransform(placed);
    // Set along with the real transform so that Bullet does not interpolate from the old place.
    m_body->setInterpolationWorldTransform(placed);
    // Position locks must hold the new place rather than the one left behind.
    m_lockedPosition = placed.getOrigin();
    if (m_enabled) {
        m_world.bullet().updateSingleAabb(m_body.get());
    }
    placeTriggers();
    wakeUp();
}

bool PhysicsBody::isSleeping() const {
    return m_body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::wakeUp() {
    if (!m_kinematic) {
        m_body->activate(true);
    }
}

// Triggers are collision objects of their own outside the compound, so they do not follow the body
// unless placed here.
void PhysicsBody::placeTriggers() {
    const btTransform objectWorld = m_body->getWorldTransform() * m_comFrame.inverse();
    for (PhysicsCollider* trigger : m_triggers) {
        trigger->placeObject(objectWorld * trigger->m_inBody);
        if (trigger->m_inWorld) {
            m_world.bullet().updateSingleAabb(&trigger->m_object);
        }
    }
}

// Reads the object's pose through the old centre of mass before anything changes and puts it back
// through the new one at the end. Otherwise a shifted centre would move the object.
void PhysicsBody::rebuild() {
    const btTransform objectWorld = m_body->getWorldTransform() * m_comFrame.inverse();
    while (m_compound.getNumChildShapes() > 0) {
        // Taking the last child each time leaves the others' indices alone.
        m_compound.removeChildShapeByIndex(m_compound.getNumChildShapes() - 1);
    }

    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (const PhysicsCollider* c : m_solids) {
        const float v = c->shape().volume();
        totalVolume += v;
        // Averages shape origins by volume: volume 1 at x = 0 and volume 3 at x = 4 put the centre
        // at x = 3. Mesh and terrain have no volume and do not pull on it.
        weighted += (c->m_inBody * c->shapeInObject()).getOrigin() * v;
    }
    btVector3 com = toBt(m_centreOfMass);
    if (m_autoCentreOfMass) {
        com = totalVolume > 0.0f ? weighted / totalVolume : btVector3(0, 0, 0);
    }
    m_comFrame = btTransform(btQuaternion::getIdentity(), com);

    // Inertia about the centre of mass along the object's axes; Bullet keeps only a diagonal.
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_layerBits = 0;
    const btTransform toCom = m_comFrame.inverse();
    for (std::size_t i = 0; i < m_solids.size(); ++i) {
        PhysicsCollider* c = m_solids[i];
        const btTransform child = toCom * c->m_inBody * c->shapeInObject();
        m_compound.addChildShape(child, &c->m_shape->bullet());
        // The compound was emptied above, so a collider's place in m_solids is also its child
        // index.
        c->m_childIndex = static_cast<int>(i);
        m_layerBits |= std::uint32_t{1} << c->m_layer;
        // Shapes without volume still collide, but there is no mass to share out and the division
        // below would be by zero.
        if (totalVolume <= 0.0f) {
            continue;
        }
        // Mass is shared by volume: mass 8 over volumes 1 and 3 gives 2 and 6.
        const float share = m_mass * c->shape().volume() / totalVolume;
        btVector3 principal;
        c->m_shape->bullet().calculateLocalInertia(share, principal);
        const btMatrix3x3& r = child.getBasis();
        // Turns the shape's own inertia into the object's axes.
        const btMatrix3x3 rotated = r.scaled(principal) * r.transpose();
        const btVector3 d = child.getOrigin();
        // The parallel axis theorem, for a shape lying off the centre of mass: a share of 3 at d =
        // (2, 0, 0) adds 0 about X and 12 about Y and Z.
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                                -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                                -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
        for (int row = 0; row < 3; ++row) {
            inertia[row] += rotated[row] + shift[row] * share;
        }
    }
    m_compound.recalculateLocalAabb();
    if (totalVolume > 0.0f) {
        m_inertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    } else {
        // Without solid volume, the inertia of a unit cube of the body's mass.
        m_inertia = btVector3(1, 1, 1) * (m_mass / 6.0f);
    }
    // Bullet reads a zero component as an axis that cannot turn, so each is kept above zero.
    m_inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    applyMassProperties();

    const btTransform placed = objectWorld * m_comFrame;
    m_body->setCenterOfMassTransform(placed);
    m_body->setInterpolationWorldTransform(placed);
    m_lockedPosition = placed.getOrigin();
}

// The mass goes in first because the steps after it depend on it: the world inertia is refreshed
// from the new local one, and Bullet works out the gravity force from the current mass.
// setUseGravity() also wakes a body that is not kinematic, so a rebuild does too.
void PhysicsBody::applyMassProperties() {
    if (m_kinematic) {
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks any massless body static; a kinematic one must stay movable by hand.
        m_body->setCollisionFlags(
            (m_body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        m_body->setCollisionFlags(m_body->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setMassProps(m_mass, m_inertia);
    }
    m_body->updateInertiaTensor();
    applyFactors();
    setUseGravity(m_useGravity);
}

} // namespace tw
