/*
 * Times one fixed physics step of a level-like world: hilly terrain, a driven truck, fixed boxes,
 * triggers and loose crates. The world is built from engine components, but the physics system is
 * then stepped directly through afterFixedUpdate, without whole engine frames. Two helpers make
 * the terrain and the truck; the benchmark adds the rest, lets it settle and times the steps after
 * that. The truck's body is handed back so its final speed and height can be reported.
 */
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Gentle hills: 129 x 129 samples two metres apart, centred on the origin.
void addTerrain(tw::Engine& engine) {
    // 129 samples a side make 128 cells of 2 m, so the field is 256 m across.
    constexpr int kSamples = 129;
    constexpr float kCell = 2.0f;
    std::vector<float> heights;
    heights.reserve(kSamples * kSamples);
    for (int z = 0; z < kSamples; ++z) {
        for (int x = 0; x < kSamples; ++x) {
            // x and z are sample numbers here, not metres: one wave along x is about 42 samples,
            // or 84 m. Heights stay within 1.5 m of zero.
            heights.push_back(1.5f * std::sin(x * 0.15f) * std::cos(z * 0.11f));
        }
    }
    tw::SceneObject& terrain = engine.createObject("Terrain");
    // Half of 256 m is 128, so the terrain's corner goes to (-128, 0, -128).
    const float half = 0.5f * (kSamples - 1) * kCell;
    terrain.transform().setPosition(tw::Vec3(-half, 0, -half));
    terrain.addComponent<tw::TerrainCollider>().setHeights(kSamples, kSamples, tw::Vec2(kCell),
                                                           std::move(heights));
}

// A 1200 kg truck on four wheels, driving round a circle of about 13 m at about 8 m/s.
tw::Rigidbody& addVehicle(tw::Engine& engine) {
    tw::SceneObject& truck = engine.createObject("Truck");
    truck.transform().setPosition(tw::Vec3(0, 3, 0));
    auto& body = truck.addComponent<tw::Rigidbody>();
    body.setMass(1200.0f);
    body.setDrag(0.1f);
    truck.addComponent<tw::BoxCollider>().setSize(tw::Vec3(2, 0.6f, 4));
    body.setCenterOfMass(tw::Vec3(0, -0.3f, 0));
    // The pair at z = 1.4 must stay first, because the loop below steers wheels 0 and 1 by their
    // index.
    const tw::Vec3 corners[] = {
        {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        tw::SceneObject& w = engine.createObject("Wheel");
        w.transform().setParent(&truck.transform(), false);
        // Set after parenting, so it is relative to the truck: wheel 0 ends up at (-0.9, 2.7, 1.4)
        // in the world.
        w.transform().setLocalPosition(corners[i]);
        auto& wheel = w.addComponent<tw::WheelCollider>();
        wheel.setRadius(0.4f);
        wheel.setMotorTorque(100.0f);
        // The axles are 2.8 m apart, so 12 degrees gives a turning radius of 2.8 / tan(12°), about
        // 13 m.
        wheel.setSteerAngle(i < 2 ? 12.0f : 0.0f);
    }
    return body;
}

void BM_PhysicsStep_LevelWorld(benchmark::State& state) {
    tw::Engine engine;
    addTerrain(engine);
    tw::Rigidbody& truck = addVehicle(engine);
    for (int i = 0; i < 50; ++i) { // buildings, rocks and fences
        tw::SceneObject& o = engine.createObject("Static");
        // x runs from -100 to 96, and the boxes alternate between rows at z = 60 and z = -60.
        // Neighbours in a row are therefore 8 m apart, leaving gaps of 5 m. They have no
        // Rigidbody, so they stay where they are.
        o.transform().setPosition(
            tw::Vec3(-100.0f + 4.0f * i, 2.0f, (i % 2 == 0 ? 60.0f : -60.0f)));
        o.addComponent<tw::BoxCollider>().setSize(tw::Vec3(3, 4, 3));
    }
    for (int i = 0; i < 20; ++i) { // checkpoints, zones, mines and coins, some on the truck's path
        tw::SceneObject& o = engine.createObject("Trigger");
        // Twenty steps of 0.314 make 6.28, just under a full turn, so the triggers ring the origin
        // at 20 m without the last meeting the first.
        const float angle = 0.314f * i;
        o.transform().setPosition(tw::Vec3(20.0f * std::sin(angle), 1.0f, 20.0f * std::cos(angle)));
        auto& box = o.addComponent<tw::BoxCollider>();
        box.setSize(tw::Vec3(6, 4, 2));
        box.setTrigger(true);
    }
    for (int i = 0; i < 10; ++i) { // crates and barrels lying about
        tw::SceneObject& o = engine.createObject("Crate");
        // Starts above the highest ground, 1.5 m, so the crates drop during the settling steps.
        o.transform().setPosition(tw::Vec3(-30.0f + 6.0f * i, 4.0f, 30.0f));
        o.addComponent<tw::Rigidbody>().setMass(50.0f);
        o.addComponent<tw::BoxCollider>();
    }
    tw::PhysicsSystem& physics = engine.part<tw::PhysicsSystem>();
    // Two game seconds of untimed steps, so the first fall of truck and crates is not measured.
    for (int i = 0; i < 100; ++i) {
        physics.afterFixedUpdate(); // settle
    }
    for (auto _ : state) {
        physics.afterFixedUpdate();
    }
    // Game seconds simulated per measured second: a step that takes 100 microseconds gives 200.
    state.counters["real_time_factor"] = benchmark::Counter(
        0.02 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Shows the truck is still driving on the terrain at the end, not lying still or falling.
    state.counters["truck_speed"] = glm::length(truck.velocity());
    state.counters["truck_height"] = truck.transform().position().y;
}
BENCHMARK(BM_PhysicsStep_LevelWorld)->Unit(benchmark::kMicrosecond);

} // namespace
