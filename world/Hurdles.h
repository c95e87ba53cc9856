#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class Rigidbody;

// A placement point on the road: one enemy vehicle is put there when the level starts.
class HurdleCreator : public Component {
    TW_COMPONENT(HurdleCreator)
public:
    static void describe(TypeBuilder<HurdleCreator>& t);

    Handle<SceneObject> eneyVehicle;

protected:
    void start() override;
};

// A trigger before a line of hurdles: every time a vehicle drives in, each hurdle is set free
// and blown away from the trigger.
class HurdleExploder : public Component {
    TW_COMPONENT(HurdleExploder)
public:
    static void describe(TypeBuilder<HurdleExploder>& t);

    float explosionForce = 4.0f;
    // Held kinematic (in place) until blown.
    std::vector<Handle<Rigidbody>> hurdlesList;

    void onTriggerEnter(Collider& other) override;

    static constexpr float kPushUpwards = 0.3f;
};

} // namespace tw
