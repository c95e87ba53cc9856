/*
 * Builds the left-handed view and projection matrices, with depth mapped to -1 at the near plane
 * and 1 at the far one.
 */
#include "engine/render/ViewMath.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tw::render {

glm::mat4 viewFromWorld(const glm::mat4& cameraWorld) {
    glm::mat4 rigid(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(cameraWorld[axis]);
        const float length = glm::length(column);
        // With perpendicular axes, unit length is what makes the transpose below the inverse. A
        // column of length 0 becomes zero instead of being divided by it; (0, 0, 2) becomes (0, 0,
        // 1).
        rigid[axis] = glm::vec4(length > 0.0f ? column / length : glm::vec3(0.0f), 0.0f);
    }
    rigid[3] = cameraWorld[3];
    // The inverse of a rotation and a translation needs no general inverse.
    const glm::mat3 rotation = glm::transpose(glm::mat3(rigid));
    glm::mat4 view(rotation);
    // Brings the camera's own position to the origin: for an unrotated camera at (0, 0, 5) the
    // translation is (0, 0, -5).
    view[3] = glm::vec4(-(rotation * glm::vec3(rigid[3])), 1.0f);
    return view;
}

glm::mat4 lookAtView(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    return glm::lookAtLH(eye, target, up);
}

glm::mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearClip, farClip);
}

glm::mat4 orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
    const float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
}

} // namespace tw::render
