#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ContactEvent.h"

#include <vector>

namespace tw {

class Collider;
class Rigidbody;
class SceneObject;

// A solid contact that began in the last physics step, as one side sees it.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, if it has one
    SceneObject* object = nullptr;  // its object
    // The other side's velocity minus this side's, as they met.
    Vec3 relativeVelocity{0.0f};
    // Where they touch, normals pointing from the other collider towards this side; may be empty.
    std::vector<ContactPoint> contacts;
};

} // namespace tw
