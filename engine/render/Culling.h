#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tw::render {

constexpr int kLayerCount = 32;

// Per-layer view distances of a camera: 0 means the camera's far plane applies.
using LayerCullDistances = std::array<float, kLayerCount>;

// The farthest distance at which an object on `layer` is drawn by a camera with `farClip`.
// A layer distance beyond the far plane cannot reach further than the far plane.
float cullDistanceFor(const LayerCullDistances& distances, int layer, float farClip);

// The six planes of a view-projection, pointing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool intersectsSphere(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;
};

} // namespace tw::render
