// The vehicle kit's costs: the computer driver's decision, one vehicle's driving physics on
// terrain, and whole frames of the driving playground scene.

#include "BenchResources.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastWheel.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/KitTypes.h"
#include "kits/vehicle/RouteFollower.h"
#include "kits/vehicle/VehicleDynamics.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

using tw::Vec3;

// Seconds per step, shared by the three benchmarks: 50 steps make one game second.
constexpr float kStep = 0.02f;

// Spreads the points at equal angles over a flat ellipse, 120 by 80 units, round the origin. With
// 40 points they are 9 degrees apart: point 0 is (60, 0, 0) and point 10 is (0, 0, 40). The last
// point stops one step short of the first, so no point occurs twice.
tw::kits::Route loop(int points) {
    std::vector<tw::kits::RoutePoint> route;
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        route.push_back({Vec3(60.0f * std::cos(a), 0.0f, 40.0f * std::sin(a))});
    }
    return tw::kits::Route(route, true);
}

// One decision of the computer driver on a 40-point loop, the car moving on round it.
void BM_RouteFollowerUpdate(benchmark::State& state) {
    const tw::kits::Route route = loop(40);
    const tw::kits::DriverTuning tuning;
    tw::kits::RouteFollower driver;
    float along = 0.0f;
    for (auto _ : state) {
        // An advance of 0.3 in a step of 0.02 s is 15 per second, the same factor that scales
        // ahead into a velocity below. The value is not wrapped here, so pointAt has to take
        // distances past the end of the loop.
        along += 0.3f;
        const Vec3 at = route.pointAt(along) + Vec3(0.5f, 0.0f, 0.0f);
        const Vec3 ahead = route.pointAt(along + 1.0f) - route.pointAt(along);
        // The yaw that turns +z towards ahead, which is why x comes first in atan2: ahead = (1, 0,
        // 0) gives 90 degrees and (0, 0, 1) gives 0.
        const tw::Quat facing = glm::angleAxis(std::atan2(ahead.x, ahead.z), tw::kUp);
        benchmark::DoNotOptimize(driver.update(route, tuning, at, facing, ahead * 15.0f, kStep));
    }
}
BENCHMARK(BM_RouteFollowerUpdate);

// One physics step of a four-wheeled truck driving over hilly terrain: its driving physics and
// the world's step with it.
void BM_VehicleStepOnTerrain(benchmark::State& state) {
    tw::PhysicsWorld world;
    tw::HeightfieldShape field;
    // 161 samples a side make 160 cells of 2.5, so the field is 400 across, and the pose at (-200,
    // 0, -200) below centres it on the origin.
    field.columns = field.rows = 161;
    field.cellSizeX = field.cellSizeZ = 2.5f;
    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            // Samples are added row by row, with the column changing fastest. Heights stay between
            // -1.2 and 1.2.
            field.heights.push_back(1.2f * std::sin(0.25f * static_cast<float>(c)) *
                                    std::cos(0.2f * static_cast<float>(r)));
        }
    }
    tw::ColliderSpec ground;
    ground.shape = field;
    tw::PhysicsCollider* terrain = world.createCollider(ground, tw::Pose{Vec3(-200, 0, -200)});
    world.setColliderEnabled(*terrain, true);

    // Starts clear of the ground, which rises to 1.2 at most, and 50 units in from the field's
    // edge at z = -200.
    tw::PhysicsBody& body = world.createBody(tw::Pose{Vec3(0, 3, -150)});
    body.setMass(2000.0f);
    tw::ColliderSpec chassis;
    chassis.shape = tw::BoxShape{Vec3(2.0f, 1.0f, 4.4f)};
    // Created at the body's own pose and then attached with an identity offset, so the centres of
    // box and body coincide.
    tw::PhysicsCollider* box = world.createCollider(chassis, tw::Pose{Vec3(0, 3, -150)});
    world.setColliderEnabled(*box, true);
    world.attachCollider(*box, &body, tw::Pose{});
    std::vector<tw::kits::VehicleWheel> wheels;
    for (float z : {1.5f, -1.5f}) {
        for (float x : {-0.9f, 0.9f}) {
            tw::WheelSettings s;
            s.centre = Vec3(x, -0.4f, z);
            s.radius = 0.45f;
            s.spring = 70000.0f;
            s.damper = 7000.0f;
            s.suspensionDistance = 0.35f;
            // The first flag is set for the two wheels at z = 1.5, the last for the two at z =
            // -1.5, and the middle one for all four. The wheel is kept by address, so the world
            // that makes it is declared first and outlives the car.
            wheels.push_back({&world.createWheel(body, s, 0), z > 0.0f, true, z < 0.0f});
        }
    }
    tw::kits::VehicleTuning tuning;
    tw::kits::VehicleDynamics car(body, wheels, tuning);
    tw::kits::VehicleInputs in;
    in.throttle = 1.0f;
    int steps = 0;
    for (auto _ : state) {
        // Steering swings between -0.3 and 0.3 with the throttle held at 1. One full swing takes
        // about 628 steps, or 12.6 game seconds.
        in.steer = 0.3f * std::sin(0.01f * static_cast<float>(steps++));
        car.step(in, tw::kits::handlingPreset(0), kStep);
        world.step(kStep);
    }
}
BENCHMARK(BM_VehicleStepOnTerrain);

// One 50 Hz frame of the DriveTest scene: five vehicles (one lapping under a computer driver),
// chase camera, minimap and touch controls, without drawing.
void BM_DriveTestFrame(benchmark::State& state) {
    static std::once_flag once;
    // The benchmark library may call this function several times while it looks for a good
    // iteration count; the flag keeps the registration to one per process.
    std::call_once(once, [] {
        tw::ui::registerUiTypes();
        tw::audio::registerAudioTypes();
        tw::render::registerRenderTypes();
        tw::registerPhysicsTypes();
        tw::kits::registerKitTypes();
    });
    const std::filesystem::path root = tw::bench::resourceFolder();
    if (root.empty()) {
        state.SkipWithError("no scenes folder: set TARNWHEEL_RESOURCE_DIR");
        return;
    }
    // Declared before the engine, so the folder is destroyed after the engine that uses it.
    tw::TempFolder data;
    tw::EngineConfig config;
    config.dataFolder = data.path();
    config.sceneFolder = root / "scenes";
    config.assetFolder = root / "assets";
    tw::Engine engine(config);
    tw::Log::setEnabled(false);
    if (!engine.scenes().loadNow("DriveTest").ok()) {
        state.SkipWithError("DriveTest did not load");
        return;
    }
    engine.input().pressKey("up");
    // No frame runs ahead of the loop, so the scene's first frame is part of the timing.
    for (auto _ : state) {
        engine.frame(kStep);
    }
}
BENCHMARK(BM_DriveTestFrame);

} // namespace
