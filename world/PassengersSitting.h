#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class Animator;
class CharacterController;

// One soldier of a boarding zone: once set walking it follows its waypoints to the vehicle,
// turning as it goes, and stands still at the last one.
class PassengersSitting : public Component {
    TW_COMPONENT(PassengersSitting)
public:
    static void describe(TypeBuilder<PassengersSitting>& t);

    // Walking; set by the boarding zone.
    bool canISit = false;
    // Both taken from this object when starting.
    Handle<Animator> anim;
    Handle<CharacterController> cc;
    // The waypoints in order; the last is where the soldier stops at the vehicle.
    std::vector<Handle<SceneObject>> tt = std::vector<Handle<SceneObject>>(2);
    // The move of the current frame.
    Vec3 offset{0.0f};
    // The waypoint being walked to.
    int counter = 0;
    // Squared distance to that waypoint, measured in the last frame.
    float distance = 0.0f;
    // The last waypoint has been approached.
    bool isComplete = false;

protected:
    void start() override;
    void update() override;
};

} // namespace tw
