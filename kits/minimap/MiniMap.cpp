/*
 * Holds a camera above its target and fits its viewport to the current screen. The rect read in
 * awake stays the reference from which lateUpdate recomputes the live one. The placement is then
 * registered with the engine's drawn placements until the target goes or the component is
 * disabled.
 */
#include "kits/minimap/MiniMap.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"

#include <cmath>

namespace tw::kits {

namespace {

// The screen the HUD and the minimap's rect are laid out for.
constexpr float kLayoutWidth = 1280.0f;
constexpr float kLayoutHeight = 720.0f;

} // namespace

void MiniMap::describe(TypeBuilder<MiniMap>& t) {
    t.field("target", &MiniMap::target)
        .field("height", &MiniMap::height)
        .field("rotateWithTarget", &MiniMap::rotateWithTarget)
        .method("SetTarget", &MiniMap::SetTarget);
}

void MiniMap::awake() {
    if (const auto* camera = object().getComponent<Camera>()) {
        // Copied before keepAspect first overwrites the camera's rect; working from the live rect
        // would apply the scale again every frame.
        layoutRect_ = camera->rect;
    }
}

void MiniMap::keepAspect() {
    auto* camera = object().getComponent<Camera>();
    const Vec2 screen = engine().screenSize();
    // Without a camera, a saved rect or a positive screen size the rect stays as it is, which also
    // keeps the divisions below from dividing by zero.
    if (camera == nullptr || !layoutRect_ || screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    const Vec2 reference(kLayoutWidth, kLayoutHeight);
    const float scale = ui::fitCanvas(screen.x, screen.y, reference.x, reference.y).scale;
    // Pixels on the reference screen, kept from its top-left corner (rects count y upwards).
    const Vec4 r = *layoutRect_;
    const Vec2 size = Vec2(r.z, r.w) * reference * scale;
    const float left = r.x * reference.x * scale;
    const float top = (1.0f - r.y - r.w) * reference.y * scale;
    // Back to screen fractions. A layout rect of (0.75, 0.7, 0.2, 0.25) is 256x180 pixels at left
    // 960, top 36; at scale 1 on a 1600x720 screen it becomes (0.6, 0.7, 0.16, 0.25), still
    // 256x180.
    camera->rect = Vec4(left / screen.x, 1.0f - (top + size.y) / screen.y, size.x / screen.x,
                        size.y / screen.y);
}

void MiniMap::lateUpdate() {
    // Runs before the target test, so the viewport follows window changes even with no target.
    keepAspect();
    if (!target) {
        engine().drawn().unfollow(object());
        return;
    }
    const Transform& t = target->transform();
    float heading = 0.0f;
    if (rotateWithTarget) {
        const Vec3 forward = t.forward();
        // Only the horizontal part of forward counts: +z gives 0 and +x gives 90 degrees, so pitch
        // does not tilt the map.
        heading = std::atan2(forward.x, forward.z);
    }
    // Looking straight down with the target's nose at the top of the view.
    transform().setPositionAndRotation(t.position() + kUp * height,
                                       glm::angleAxis(heading, kUp) *
                                           glm::angleAxis(glm::radians(90.0f), kRight));
    engine().drawn().follow(object(), *target,
                            rotateWithTarget ? DrawnPlacements::Follow::ShiftAndTurn
                                             : DrawnPlacements::Follow::Shift);
}

void MiniMap::onDisable() {
    engine().drawn().unfollow(object());
}

} // namespace tw::kits
