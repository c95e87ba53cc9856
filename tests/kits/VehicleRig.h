/*
 * Supplies the ground, the vehicle and the time loop. A spec describes the vehicle, Rig turns it
 * into a body, a chassis collider, wheels and the dynamics that drive them, and simulate()
 * advances the dynamics and the world together. Bodies, wheels and colliders are created through
 * the world and held by plain pointers, so the world has to outlive the rig.
 */
#pragma once

// Vehicles and ground built straight on the physics world, for the driving tests.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastWheel.h"
#include "kits/vehicle/VehicleDynamics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tw::kits::test {

// Seconds per step, 50 to the second. The dynamics and the world are advanced by the same amount;
// different steps would let driving forces and motion drift apart.
constexpr float kStep = 0.02f;

// The order of the axles matters: the first steers, the last takes the hand brake and, without
// all-wheel drive, is the one that is powered.
struct RigSpec {
    float mass = 2000.0f;
    Vec3 chassis{2.0f, 1.0f, 4.4f};
    float wheelRadius = 0.45f;
    float track = 1.8f;                    // between left and right wheel centres
    std::vector<float> axles{1.5f, -1.5f}; // fore-aft positions, the first steers
    float wheelY = -0.4f;                  // wheel centre height at full compression
    WheelSettings wheel;
    VehicleTuning tuning;
    bool allWheelDrive = true;
};

// Creation errors show up as a test failure carrying the world's own message. A collider that is
// not attached to a body afterwards serves as fixed ground.
inline PhysicsCollider& addCollider(PhysicsWorld& world, const ShapeDesc& shape, const Pose& pose) {
    ColliderSpec colliderSpec;
    colliderSpec.shape = shape;
    std::string error;
    PhysicsCollider* c = world.createCollider(colliderSpec, pose, &error);
    EXPECT_NE(c, nullptr) << error;
    world.setColliderEnabled(*c, true);
    return *c;
}

// The box is 1 m thick and centred half a metre down, which puts its upper face at y = 0.
inline void flatGround(PhysicsWorld& world, float half = 1000.0f) {
    addCollider(world, BoxShape{Vec3(2 * half, 1.0f, 2 * half)},
                Pose{Vec3(0, -0.5f, 0), Quat(1, 0, 0, 0)});
}

// Terrain of `size` metres square with its corner at (-size/2, 0, -size/2), heights from `height`.
template <class Height>
void terrain(PhysicsWorld& world, float size, int samples, Height&& height) {
    HeightfieldShape field;
    field.columns = samples;
    field.rows = samples;
    // There is one gap fewer than there are samples: 201 over 400 m gives 2 m cells. At least two
    // samples are needed, or this divides by zero.
    field.cellSizeX = field.cellSizeZ = size / static_cast<float>(samples - 1);
    // Heights are stored row by row, with z in the outer loop and x in the inner one. The function
    // is given world positions, which match the corner offset applied when the field is placed.
    for (int r = 0; r < samples; ++r) {
        for (int c = 0; c < samples; ++c) {
            const float x = -0.5f * size + static_cast<float>(c) * field.cellSizeX;
            const float z = -0.5f * size + static_cast<float>(r) * field.cellSizeZ;
            field.heights.push_back(height(x, z));
        }
    }
    addCollider(world, field, Pose{Vec3(-0.5f * size, 0.0f, -0.5f * size), Quat(1, 0, 0, 0)});
}

class Rig {
public:
    Rig(PhysicsWorld& world, const RigSpec& colliderSpec, const Vec3& at,
        float headingDegrees = 0.0f)
        : spec_(colliderSpec) {
        const Quat facing = glm::angleAxis(glm::radians(headingDegrees), kUp);
        body_ = &world.createBody(Pose{at, facing});
        body_->setMass(spec_.mass);
        PhysicsCollider& chassis = addCollider(world, BoxShape{spec_.chassis}, Pose{at, facing});
        // The identity pose keeps the chassis box centred on the body's origin.
        world.attachCollider(chassis, body_, Pose{});
        body_->setCentreOfMass(spec_.tuning.centreOfMass);
        std::vector<VehicleWheel> wheels;
        for (std::size_t a = 0; a < spec_.axles.size(); ++a) {
            for (float side : {-1.0f, 1.0f}) {
                WheelSettings s = spec_.wheel;
                s.radius = spec_.wheelRadius;
                // Left comes before right on each axle; a track of 1.8 puts the wheels at x = -0.9
                // and 0.9.
                s.centre = Vec3(side * 0.5f * spec_.track, spec_.wheelY, spec_.axles[a]);
                VehicleWheel w;
                w.wheel = &world.createWheel(*body_, s, 0);
                w.steer = a == 0;
                w.power = spec_.allWheelDrive || a + 1 == spec_.axles.size();
                w.handbrake = a + 1 == spec_.axles.size();
                wheels.push_back(w);
            }
        }
        // Passes the tuning of the stored copy and not of the parameter, which may be a temporary
        // that is gone once the constructor returns.
        dynamics_ = std::make_unique<VehicleDynamics>(*body_, std::move(wheels), spec_.tuning);
    }

    VehicleDynamics& dynamics() { return *dynamics_; }
    PhysicsBody& body() { return *body_; }
    Vec3 position() const { return body_->objectPose().position; }
    Vec3 forward() const { return body_->objectPose().rotation * kForward; }
    Vec3 up() const { return body_->objectPose().rotation * kUp; }
    // 0 along +Z and 90 along +X, the same sense as the constructor's angle. The result lies
    // between -180 and 180, so longer turns have to be summed by the caller.
    float headingDegrees() const {
        const Vec3 f = forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

private:
    // Declared before the dynamics, so it is destroyed after them. A Rig should stay where it was
    // built, as moving it would leave that pointer aimed at the old object.
    RigSpec spec_; // the dynamics keep a pointer to its tuning
    PhysicsBody* body_ = nullptr;
    std::unique_ptr<VehicleDynamics> dynamics_;
};

// A truck-like set-up, tuned for about 100 km/h.
inline RigSpec testTruck() {
    RigSpec s;
    // With the default wheel height and radius, extended wheels reach 0.4 + 0.45 + 0.35 = 1.2 m
    // below the origin, which is why tests on flat ground start this truck at y = 1.2.
    s.wheel.suspensionDistance = 0.35f;
    s.wheel.spring = 70000.0f;
    s.wheel.damper = 7000.0f;
    s.wheel.mass = 40.0f;
    s.tuning.drivetrain.maxSpeed = 100.0f;
    s.tuning.drivetrain.gearRatios = {3.8f, 2.6f, 1.9f, 1.45f, 1.15f};
    s.tuning.drivetrain.finalDrive = 5.5f;
    s.tuning.brakeTorque = 3500.0f;
    s.tuning.centreOfMass = Vec3(0.0f, -0.3f, 0.0f);
    return s;
}

// Runs `seconds` of physics with the inputs `drive` gives each step; `each` sees every step.
template <class Drive, class Each>
void simulate(PhysicsWorld& world, Rig& rig, float seconds, Drive&& drive, Each&& each,
              int preset = 0) {
    // The time passed to both callbacks is that of the start of the step, so the first call gets
    // 0. Inputs go to the dynamics before the world moves, and the watcher sees the state after
    // it; returning false ends the run early.
    for (float t = 0.0f; t < seconds; t += kStep) {
        rig.dynamics().step(drive(t), handlingPreset(preset), kStep);
        world.step(kStep);
        if (!each(t)) {
            return;
        }
    }
}

} // namespace tw::kits::test
