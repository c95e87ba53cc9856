#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Straight (not premultiplied) RGBA, each channel 0..1.
using Color = glm::vec4;

// World axes: +X right, +Y up, +Z forward (a left-handed frame, as the scene data assumes).
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Euler angles are in degrees and apply about Z, then X, then Y, each about the parent's axes:
// rotation = Ry * Rx * Rz. eulerFromQuat returns each angle in [0, 360).
Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& rotation);

// Rotation whose forward (+Z) points along `direction` with its up as close to `up` as possible.
// A zero direction gives the identity.
Quat lookRotation(const Vec3& direction, const Vec3& up = kUp);

// Moves `current` towards `target` by at most `maxDistance`, never past it.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);

} // namespace tw
