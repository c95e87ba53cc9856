/*
 * Stores a kind number and a pointer to the owning wrapper in a Bullet object's user fields, and
 * reads them back only as the kind that was stored.
 */
#pragma once

// Which of our objects a Bullet collision object stands for. Internal to engine/physics.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace tw {

class PhysicsBody;
class PhysicsCollider;

namespace bullet_tag {

constexpr int kCollider = 1;
constexpr int kBody = 2;

inline void tag(btCollisionObject& object, PhysicsCollider* collider) {
    object.setUserIndex(kCollider);
    object.setUserPointer(collider);
}

inline void tag(btCollisionObject& object, PhysicsBody* body) {
    object.setUserIndex(kBody);
    object.setUserPointer(body);
}

// The kind is checked before the cast because the user pointer is untyped; an object tagged as a
// body gives null here.
inline PhysicsCollider* collider(const btCollisionObject* object) {
    return object->getUserIndex() == kCollider
               ? static_cast<PhysicsCollider*>(object->getUserPointer())
               : nullptr;
}

inline PhysicsBody* body(const btCollisionObject* object) {
    return object->getUserIndex() == kBody ? static_cast<PhysicsBody*>(object->getUserPointer())
                                           : nullptr;
}

} // namespace bullet_tag
} // namespace tw
