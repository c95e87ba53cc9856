#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace tw::kits {

// A small top-down view of the surroundings: put it on a camera drawn into a screen corner (its
// rect) after the main camera; it hovers `height` above its target, turned with the target's
// heading if asked. Its camera's rect is laid out for a 1280x720 screen from the top-left corner;
// on any other shape of window it keeps its size in HUD units from that corner, scaled as the
// HUD is, so the map is never stretched. Deactivating the object above it hides the whole
// minimap.
class MiniMap : public Component {
    TW_COMPONENT(MiniMap)
public:
    static void describe(TypeBuilder<MiniMap>& t);

    Handle<SceneObject> target;
    float height = 60.0f;
    bool rotateWithTarget = true;

    void SetTarget(SceneObject* object) { target = object; }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void keepAspect();

    std::optional<Vec4> layoutRect_; // the camera's rect as laid out
};

} // namespace tw::kits
