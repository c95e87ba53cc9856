#pragma once

#include "engine/core/Component.h"

namespace tw::kits {

// A small top-down view of the surroundings: put it on a camera drawn into a screen corner (its
// rect) after the main camera; it hovers `height` above its target, turned with the target's
// heading if asked. Deactivating the object above it hides the whole minimap.
class MiniMap : public Component {
    TW_COMPONENT(MiniMap)
public:
    static void describe(TypeBuilder<MiniMap>& t);

    Handle<SceneObject> target;
    float height = 60.0f;
    bool rotateWithTarget = true;

    void SetTarget(SceneObject* object) { target = object; }

protected:
    void lateUpdate() override;
};

} // namespace tw::kits
