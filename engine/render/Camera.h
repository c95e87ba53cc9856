#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Culling.h"
#include "engine/render/RenderQueue.h"

#include <array>

namespace tw {

// A view into the scene. Every enabled camera draws each frame, lower `depth` first, so a
// cut-scene camera with a higher depth draws over the main one, or alone once that is disabled.
class Camera : public Component {
    TW_COMPONENT(Camera)
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    static void describe(TypeBuilder<Camera>& t);

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(Engine& engine);

    float depth = 0.0f;
    float fieldOfView = 60.0f; // vertical, degrees
    // A parallel view (a top-down minimap) showing `orthographicSize` units above and below
    // its centre, instead of the perspective.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Per layer, the distance beyond which objects on it are not drawn; 0 means the far plane.
    std::array<float, render::kLayerCount> layerCullDistances{};
    int cullingMask = -1;              // bit n set: layer n is drawn
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as parts of the screen

    // What this camera sees now, for a target whose pixel size is `targetWidth` × `targetHeight`.
    render::ViewParams view(int targetWidth, int targetHeight) const;
};

constexpr std::array<EnumName<Camera::ClearFlags>, 4> enumNames(Camera::ClearFlags) {
    return {{{Camera::ClearFlags::Skybox, "Skybox"},
             {Camera::ClearFlags::SolidColor, "SolidColor"},
             {Camera::ClearFlags::Depth, "Depth"},
             {Camera::ClearFlags::Nothing, "Nothing"}}};
}

} // namespace tw
