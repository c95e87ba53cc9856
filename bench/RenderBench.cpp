/*
 * Builds one fixed scene for each run of the benchmark and hands it to a render target, which does
 * the measuring. The target is opened first, so a failure there ends the run before the scene is
 * built. Nothing in the scene is random: shape, colour, place, turn and height all follow from the
 * object's index, so each run builds the same scene.
 */
#include "BenchRender.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

// A level-sized test scene: 2,000 objects of four shapes and eight colours spread over a
// 400 m square of terrain, seen by a chase-height camera with fog, as a level is drawn.
void buildScene(tw::Engine& engine) {
    // Mostly crates and barrels, with rocks and posts, as in a level.
    const char* shapes[] = {"box", "cylinder", "box", "sphere",
                            "box", "cylinder", "box", "capsule"};
    const tw::Color colours[] = {{0.8f, 0.2f, 0.1f, 1},  {0.3f, 0.5f, 0.2f, 1},
                                 {0.5f, 0.45f, 0.3f, 1}, {0.2f, 0.2f, 0.25f, 1},
                                 {0.9f, 0.8f, 0.2f, 1},  {0.4f, 0.3f, 0.2f, 1},
                                 {0.6f, 0.6f, 0.6f, 1},  {0.1f, 0.3f, 0.6f, 1}};
    for (int i = 0; i < 2000; ++i) {
        tw::SceneObject& object = engine.createObject("Prop");
        auto& renderer = object.addComponent<tw::MeshRenderer>();
        // Shape and colour share the index modulo 8, so a slot keeps its pairing: objects 7, 15
        // and 23 are all capsules in the last colour.
        renderer.setMesh(shapes[i % 8]);
        renderer.color = colours[i % 8];
        // Rows hold 50 objects: x runs from -200 to 192, and z from -50 to 340 because i / 50 is
        // an integer division. Object 51 lands at x = -192, z = -40.
        const float x = static_cast<float>(i % 50) * 8.0f - 200.0f;
        const float z = static_cast<float>(i / 50) * 10.0f - 50.0f;
        object.transform().setPosition({x, 1.0f, z});
        object.transform().setLocalEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        object.transform().setLocalScale({1.5f, 1.0f + static_cast<float>(i % 3), 1.5f});
    }
    tw::SceneObject& ground = engine.createObject("Ground");
    // The ground stays inactive until its heights, size and position are set, so it is activated
    // with complete data.
    ground.setActive(false);
    auto& terrain = ground.addComponent<tw::Terrain>();
    std::string heights = R"({"columns": 129, "rows": 129, "heights": [)";
    for (int r = 0; r < 129; ++r) {
        for (int c = 0; c < 129; ++c) {
            heights += std::to_string(std::sin(c * 0.2) * std::cos(r * 0.15)) + ",";
        }
    }
    // The loop leaves a comma after the last height; overwriting it closes the JSON array
    // properly.
    heights.back() = ']';
    terrain.heights.text = heights + "}";
    terrain.size = {400.0f, 4.0f, 400.0f};
    ground.transform().setPosition({-200.0f, 0.0f, -60.0f});
    ground.setActive(true);

    tw::SceneObject& sun = engine.createObject("Sun");
    sun.addComponent<tw::Light>();
    sun.transform().setLocalEulerAngles({50.0f, 30.0f, 0.0f});
    engine.createObject("Settings").addComponent<tw::RenderSettings>().fog = true;
    tw::SceneObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<tw::Camera>();
    cam.transform().setPosition({0.0f, 12.0f, -70.0f});
    cam.transform().lookAt({0.0f, 0.0f, 40.0f});
}

// One rendered 1280×720 frame of the scene.
void BM_RenderFrame_2kObjects(benchmark::State& state) {
    tw::bench::RenderTarget target;
    if (!target.open(state)) {
        return;
    }
    tw::Engine engine;
    buildScene(engine);
    engine.frame(0.02f);
    target.measure(state, engine);
}
BENCHMARK(BM_RenderFrame_2kObjects)->Apply(tw::bench::renderTimes);

} // namespace
