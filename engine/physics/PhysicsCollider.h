#pragma once

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsMath.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <cstdint>
#include <memory>

namespace tw {

class Collider;
class PhysicsBody;
class PhysicsWorld;

// What a collider is made of; the world builds its Bullet side from this.
struct ColliderSpec {
    ShapeDesc shape = BoxShape{};
    Vec3 scale{1.0f};  // the object's world scale
    Vec3 centre{0.0f}; // shape centre in the object's frame
    bool trigger = false;
    int layer = 0;
};

// One collider in the physics world. A solid collider of a body is a child of the body's
// compound shape; every other collider (static, trigger, character) is a Bullet object of its own,
// and a trigger on a body follows the body. Created and destroyed by PhysicsWorld.
class PhysicsCollider {
public:
    PhysicsCollider(const PhysicsCollider&) = delete;
    PhysicsCollider& operator=(const PhysicsCollider&) = delete;

    PhysicsWorld& world() const { return m_world; }
    std::uint64_t serial() const { return m_serial; }
    bool isTrigger() const { return m_trigger; }
    int layer() const { return m_layer; }
    bool isEnabled() const { return m_enabled; }
    // In the simulation: enabled, and its body (if any) is too.
    bool isInWorld() const { return m_inWorld; }
    bool isCharacter() const { return m_character; }
    PhysicsBody* body() const { return m_body; }
    const ColliderShape& shape() const { return *m_shape; }

    // The component this collider belongs to; null for colliders made without one.
    Collider* owner() const { return m_owner; }
    void setOwner(Collider* owner) { m_owner = owner; }

    // World placement of the collider's object.
    Pose objectPose() const;
    // Placement of the collider's object in its body's object frame.
    Pose poseInBody() const { return toPose(m_inBody); }

private:
    friend class CharacterMotor;
    friend class PhysicsWorld;
    friend class PhysicsBody;

    PhysicsCollider(PhysicsWorld& world, std::uint64_t serial, std::unique_ptr<ColliderShape> shape,
                    const ColliderSpec& colliderSpec);

    // Where Bullet's shape sits in the collider object's frame.
    btTransform shapeInObject() const;
    // Pose of the collider's own Bullet object for an object placed at `objectPose`.
    void placeObject(const btTransform& objectPose);
    bool ownsBulletObject() const { return m_body == nullptr || m_trigger; }

    PhysicsWorld& m_world;
    std::uint64_t m_serial;
    std::unique_ptr<ColliderShape> m_shape;
    btVector3 m_centre;
    btTransform m_inBody;       // the collider's object in its body's object frame
    btTransform m_objectPose;   // last known world pose of the collider's object
    btCollisionObject m_object; // used when the collider has a Bullet object of its own
    PhysicsBody* m_body = nullptr;
    Collider* m_owner = nullptr;
    int m_layer = 0;
    int m_childIndex = -1; // in the body's compound, while there
    bool m_trigger = false;
    bool m_enabled = false;
    bool m_inWorld = false;
    bool m_character = false;
};

} // namespace tw
