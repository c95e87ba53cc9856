#pragma once

#include "engine/core/Component.h"

namespace tw {

// Moves its object towards `target` at `speed` while `moveNext` is set (by scene or animation
// bindings), stopping once it is within 2 units.
class CarMoveScript : public Component {
    TW_COMPONENT(CarMoveScript)
public:
    static void describe(TypeBuilder<CarMoveScript>& t);

    bool moveNext = false;
    Handle<SceneObject> target;
    float speed = 0.0f; // units per second

    static constexpr float kStopDistance = 2.0f;

    // Hands the object over from its animator to this mover.
    void moveForward();

protected:
    void start() override;
    void update() override;
};

} // namespace tw
