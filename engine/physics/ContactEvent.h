#pragma once

#include "engine/physics/PhysicsMath.h"

#include <cstdint>
#include <vector>

namespace tw {

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // points from the other collider towards this one
    float separation = 0.0f;
};

// What one physics step found between two colliders, named by their serial numbers so that a
// collider destroyed before delivery simply drops out. `a` < `b`; points are seen from `a`.
struct ContactEvent {
    enum class Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

    Type type = Type::TriggerEnter;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    // Collision enter only: the bodies' velocities as the step began, and the contact points.
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
    std::vector<ContactPoint> points;
};

} // namespace tw
