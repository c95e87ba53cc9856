#pragma once

#include "engine/core/Component.h"

namespace tw {

class Camera;

// Keeps the falling snow above and a little behind the camera, turned with its heading only.
class SnowController : public Component {
    TW_COMPONENT(SnowController)
public:
    static void describe(TypeBuilder<SnowController>& t);

    Handle<tw::Camera> Camera;
    Handle<SceneObject> RainFallParticleSystem;
    float RainHeight = 25.0f;
    float RainForwardOffset = -7.0f;

protected:
    void update() override;
};

} // namespace tw
