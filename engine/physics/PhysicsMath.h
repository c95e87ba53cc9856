#pragma once

// Conversions between the engine's glm-based math and Bullet's own vector types.

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace tw {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// A rigid placement (no scale): where a collider or body sits in the world or in its parent.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btTransform toBt(const Pose& pose) {
    return toBt(pose.position, pose.rotation);
}
inline Pose toPose(const btTransform& t) {
    return {toVec3(t.getOrigin()), toQuat(t.getRotation())};
}

} // namespace tw
