/*
 * Puts colliders and bodies into a PhysicsWorld and steps it, so that a physics test can set up
 * its scene in a line or two. The box and ball helpers make the body first, then a collider
 * through the shared collider helper, then join the two. A collider never attached to a body stays
 * static, which is how the ground slab is made. Time moves only when a test steps the world.
 */
#pragma once

// Small worlds built in code for the physics tests.

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::test {

constexpr float kStep = 0.02f;

inline PhysicsCollider& makeCollider(PhysicsWorld& world, const ShapeDesc& shape,
                                     const Vec3& position, bool trigger = false, int layer = 0,
                                     const Quat& rotation = Quat(1, 0, 0, 0)) {
    ColliderSpec colliderSpec;
    colliderSpec.shape = shape;
    colliderSpec.trigger = trigger;
    colliderSpec.layer = layer;
    std::string error;
    PhysicsCollider* c = world.createCollider(colliderSpec, Pose{position, rotation}, &error);
    EXPECT_NE(c, nullptr) << error;
    // Queries skip a disabled collider, so it has to be on before a test casts against it.
    world.setColliderEnabled(*c, true);
    return *c;
}

// A flat static slab whose top is at y = 0.
inline PhysicsCollider& makeGround(PhysicsWorld& world, float halfSize = 50.0f, int layer = 0) {
    // Box sizes are full extents: one unit thick and centred at -0.5, the slab spans y from -1 to
    // 0.
    return makeCollider(world, BoxShape{Vec3(2 * halfSize, 1.0f, 2 * halfSize)},
                        Vec3(0.0f, -0.5f, 0.0f), false, layer);
}

struct BodyAndCollider {
    PhysicsBody* body;
    PhysicsCollider* collider;
};

inline BodyAndCollider makeBox(PhysicsWorld& world, const Vec3& position, const Vec3& size,
                               float mass = 1.0f, int layer = 0, bool trigger = false) {
    PhysicsBody& body = world.createBody(Pose{position, Quat(1, 0, 0, 0)});
    body.setMass(mass);
    PhysicsCollider& c = makeCollider(world, BoxShape{size}, position, trigger, layer);
    // From here on the pose is relative to the body, and an empty one keeps the two centres
    // together.
    world.attachCollider(c, &body, Pose{});
    return {&body, &c};
}

inline BodyAndCollider makeBall(PhysicsWorld& world, const Vec3& position, float radius,
                                float mass = 1.0f, int layer = 0) {
    PhysicsBody& body = world.createBody(Pose{position, Quat(1, 0, 0, 0)});
    body.setMass(mass);
    PhysicsCollider& c = makeCollider(world, SphereShape{radius}, position, false, layer);
    world.attachCollider(c, &body, Pose{});
    return {&body, &c};
}

inline void run(PhysicsWorld& world, int steps, float dt = kStep) {
    for (int i = 0; i < steps; ++i) {
        world.step(dt);
    }
}

} // namespace tw::test
