#pragma once

#include "engine/core/Component.h"

namespace tw {

// The trigger in front of a gate: the player's vehicle arriving switches it off (so it fires
// once) and swings both wings open. Each wing's animator is disabled in the scene and opens the
// wing when enabled.
class OpenGate : public Component {
    TW_COMPONENT(OpenGate)
public:
    static void describe(TypeBuilder<OpenGate>& t);

    Handle<SceneObject> gate1;
    Handle<SceneObject> gate2;

    void openGate();

protected:
    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
