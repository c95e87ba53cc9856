#include "world/SnowController.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace tw {

void SnowController::describe(TypeBuilder<SnowController>& t) {
    t.field("Camera", &SnowController::Camera)
        .field("RainFallParticleSystem", &SnowController::RainFallParticleSystem)
        .field("RainHeight", &SnowController::RainHeight)
        .field("RainForwardOffset", &SnowController::RainForwardOffset);
}

void SnowController::update() {
    SceneObject* snow = RainFallParticleSystem.get();
    const tw::Camera* view = Camera.get();
    if (snow == nullptr || view == nullptr) {
        return;
    }
    Transform& placement = snow->transform();
    placement.setPosition(view->transform().position());
    // Along the heading the previous frame set, so the offset trails the camera's turn by a frame.
    placement.translate(Vec3(0.0f, RainHeight, RainForwardOffset));
    placement.setEulerAngles(Vec3(0.0f, view->transform().eulerAngles().y, 0.0f));
}

} // namespace tw
