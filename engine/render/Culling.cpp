/*
 * Decides what is too far away or outside the view to draw: a distance limit per layer, and a
 * sphere test against six planes taken from the view-projection matrix.
 */
#include "engine/render/Culling.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace tw::render {

float cullDistanceFor(const LayerCullDistances& distances, int layer, float farClip) {
    if (layer < 0 || layer >= kLayerCount) {
        return farClip;
    }
    const float d = distances[static_cast<std::size_t>(layer)];
    // With a far plane of 1000, a layer distance of 200 gives 200, while 0 or 5000 gives 1000.
    return d > 0.0f ? std::min(d, farClip) : farClip;
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combined as in Gribb and Hartmann's plane extraction.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // A visible point has -w <= x <= w in clip space, and likewise for y and z, so w + x and w - x
    // are both at least 0. Each sum or difference of rows is one of these tests as a plane.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes_) {
        // Scales the offset along with the normal, so plane distances come out in world units and
        // can be compared with a radius.
        p /= glm::length(glm::vec3(p));
    }
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& p) {
        // A sphere is rejected only when it lies wholly behind one plane. One near a corner of the
        // frustum may pass though it is outside, which costs a draw but loses nothing visible.
        return glm::dot(glm::vec3(p), centre) + p.w >= -radius;
    });
}

} // namespace tw::render
