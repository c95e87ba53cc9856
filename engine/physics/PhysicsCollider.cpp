/*
 * Ties a collider to its Bullet shape and works out where both sit. The shape's pose is the
 * object's pose, then the scaled centre, then the shape's own offset. A solid collider on a body
 * takes its pose from that body, any other from where it was last placed.
 */
#include "engine/physics/PhysicsCollider.h"

#include "engine/physics/BulletTags.h"
#include "engine/physics/PhysicsBody.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace tw {

PhysicsCollider::PhysicsCollider(PhysicsWorld& world, std::uint64_t serial,
                                 std::unique_ptr<ColliderShape> shape,
                                 const ColliderSpec& colliderSpec)
    : m_world(world), m_serial(serial), m_shape(std::move(shape)),
      m_centre(toBt(colliderSpec.centre * colliderSpec.scale)),
      m_inBody(btTransform::getIdentity()), m_objectPose(btTransform::getIdentity()),
      m_layer(colliderSpec.layer), m_trigger(colliderSpec.trigger) {
    // These pointers lead from Bullet back to the collider: the shape's one serves children of a
    // compound, the tag a Bullet object of its own.
    m_shape->bullet().setUserPointer(this);
    m_object.setCollisionShape(&m_shape->bullet());
    bullet_tag::tag(m_object, this);
}

btTransform PhysicsCollider::shapeInObject() const {
    return btTransform(btQuaternion::getIdentity(), m_centre) * m_shape->offset();
}

void PhysicsCollider::placeObject(const btTransform& objectPose) {
    m_objectPose = objectPose;
    const btTransform placed = objectPose * shapeInObject();
    m_object.setWorldTransform(placed);
    m_object.setInterpolationWorldTransform(placed);
}

Pose PhysicsCollider::objectPose() const {
    if (m_body != nullptr && !m_trigger) {
        return toPose(toBt(m_body->objectPose()) * m_inBody);
    }
    return toPose(m_objectPose);
}

} // namespace tw
