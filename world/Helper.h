#pragma once

#include "engine/core/Component.h"

namespace tw {

// The arrow that points the player to the next checkpoint. It hides its mesh for good once it
// comes within `DistanceToHide` of its target, and its whole object when the run is over.
class Helper : public Component {
    TW_COMPONENT(Helper)
public:
    static void describe(TypeBuilder<Helper>& t);

    Handle<SceneObject> Target;
    float DistanceToHide = 0.0f;
    bool Started = false; // kept for scene data

protected:
    void update() override;
};

} // namespace tw
