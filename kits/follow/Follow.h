#pragma once

#include "engine/core/Component.h"

namespace tw::kits {

// Keeps its object at `offset` from a target after every frame: in the world's axes, or in the
// target's own when `offsetInTargetFrame` is set. `smoothing` (per second) eases it there
// instead of jumping; 0 holds it exactly.
class Follow : public Component {
    TW_COMPONENT(Follow)
public:
    static void describe(TypeBuilder<Follow>& t);

    Handle<SceneObject> target;
    Vec3 offset{0.0f};
    bool offsetInTargetFrame = false;
    bool matchRotation = false;
    float smoothing = 0.0f;

    void SetTarget(SceneObject* object) { target = object; }

protected:
    void lateUpdate() override;
    void onDisable() override;
};

} // namespace tw::kits
