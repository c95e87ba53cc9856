#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tw::render {

// The world is left-handed: +X right, +Y up, +Z forward, and a camera looks along its own +Z.
// Seen through such a camera, a triangle whose corners a, b, c give cross(b - a, c - a)
// towards the viewer winds clockwise on screen, so clockwise is the front face.

// Details are chosen as a 720-pixel-high, 60-degree view shows things: there a unit one unit
// away spans 720 / (2 tan 30°) pixels.
inline constexpr float kDetailReferencePixels = 623.54f;
// Coarser details stray from the full ones by less than about this many pixels where they are
// drawn.
inline constexpr float kDetailPixelError = 1.5f;

// World-to-camera for a camera placed by `cameraWorld`; its scale is ignored.
glm::mat4 viewFromWorld(const glm::mat4& cameraWorld);
// A camera at `eye` looking at `target`.
glm::mat4 lookAtView(const glm::vec3& eye, const glm::vec3& target,
                     const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// `fovYDegrees` is the vertical field of view.
glm::mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
// A parallel view `halfHeight` units above and below its centre.
glm::mat4 orthographic(float halfHeight, float aspect, float nearClip, float farClip);

} // namespace tw::render
