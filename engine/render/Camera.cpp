/*
 * Turns a camera's fields and its object's transform into the view parameters the renderer works
 * from, and finds the camera tagged as the main one. Values that would break the projection are
 * limited on the way while the fields themselves stay as set. The same limits are used for the
 * projection and the detail measure, so both describe the same view.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace tw {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("layerCullDistances", &Camera::layerCullDistances)
        .field("cullingMask", &Camera::cullingMask)
        .field("rect", &Camera::rect);
}

Camera* Camera::main(Engine& engine) {
    Camera* found = nullptr;
    engine.each<Camera>([&found](Camera& camera) {
        // The walk goes on after a match, so the null test is what keeps the first camera rather
        // than the last.
        if (found == nullptr && camera.object().compareTag("MainCamera")) {
            found = &camera;
        }
    });
    return found;
}

render::ViewParams Camera::view(int targetWidth, int targetHeight) const {
    render::ViewParams v;
    // Pixels covered by this camera's part of the target. The lower limits keep width / height
    // finite for a minimized window or an empty rect.
    const float width = static_cast<float>(std::max(targetWidth, 1)) * std::max(rect.z, 1e-4f);
    const float height = static_cast<float>(std::max(targetHeight, 1)) * std::max(rect.w, 1e-4f);
    const float nearClip = std::max(nearClipPlane, 0.01f);
    // Keeps the depth range from being empty or reversed: near 5 with far 2 becomes far 5.01.
    const float farClip = std::max(farClipPlane, nearClip + 0.01f);
    v.view = render::viewFromWorld(transform().localToWorld());
    v.projection = orthographic ? render::orthographic(std::max(orthographicSize, 1e-3f),
                                                       width / height, nearClip, farClip)
                                : render::perspective(std::clamp(fieldOfView, 1.0f, 179.0f),
                                                      width / height, nearClip, farClip);
    v.position = transform().position();
    v.farClip = farClip;
    if (orthographic) {
        // The view shows twice orthographicSize from top to bottom, so 200 pixels at size 5 are 20
        // pixels per unit. Distance does not change size in a parallel view, so only
        // detailDistance is set here and detailScale keeps its default.
        const float pixelsPerUnit = height / (2.0f * std::max(orthographicSize, 1e-3f));
        v.detailDistance = render::kDetailReferencePixels / pixelsPerUnit;
    } else {
        const float halfAngle = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f;
        // The divisor is how many pixels one unit covers at distance 1: about 935 for 1080 pixels
        // and 60 degrees. A narrower field of view raises it and so lowers detailScale.
        v.detailScale = render::kDetailReferencePixels / (height / (2.0f * std::tan(halfAngle)));
    }
    v.cullDistances = layerCullDistances;
    // The default of -1 becomes 32 set bits, which draws every layer.
    v.cullingMask = static_cast<std::uint32_t>(cullingMask);
    return v;
}

} // namespace tw
