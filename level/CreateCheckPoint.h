#pragma once

#include "engine/core/Component.h"

namespace tw {

// A placement aid for scene events: copies `clone` to where `transformPos` is, below `parent`.
class CreateCheckPoint : public Component {
    TW_COMPONENT(CreateCheckPoint)
public:
    static void describe(TypeBuilder<CreateCheckPoint>& t);

    Handle<SceneObject> parent;
    Handle<SceneObject> clone;
    Handle<SceneObject> transformPos;

    void createObject();
};

} // namespace tw
