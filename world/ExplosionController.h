#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

// A vehicle's break-apart: hides the intact body, throws loose parts outwards from the
// component's own position and lights the fire and smoke. Mines, cargo crates and an invalid
// finish crossing call Explode on the one found among the vehicle's children.
class ExplosionController : public Component {
    TW_COMPONENT(ExplosionController)
public:
    static void describe(TypeBuilder<ExplosionController>& t);

    std::vector<Handle<SceneObject>> partsToDeactive;
    // Each carries a rigid body; a part kept switched off (or held kinematic) on the intact
    // vehicle is switched on and set free when thrown.
    std::vector<Handle<SceneObject>> partsToExplode;
    Handle<SceneObject> particle;

    // May be called again; each call repeats the break-apart.
    void Explode();

    static constexpr float kPushStrength = 100.0f;
    static constexpr float kPushRadius = 20.0f;
    static constexpr float kPushUpwards = 20.0f;
};

} // namespace tw
