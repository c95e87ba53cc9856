/*
 * Times three costs of the engine core: a frame over many small components, the load of a scene
 * with 5000 objects, and the load and unload of a scene of bare roots. The scene benchmarks write
 * their JSON through a Harness once, then build a fresh engine for each iteration with the clock
 * stopped, so engine set-up stays out of the result. A failed load skips the benchmark with its
 * message.
 */
#include "engine/core/Engine.h"
#include "engine/harness/Harness.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// The smallest useful frame update: a little state per component.
class Spinner : public tw::Component {
    TW_COMPONENT(Spinner)
public:
    // These names are the keys used under "fields" in bigScene, so the two must change together.
    // angle is left out, being run state that no scene sets.
    static void describe(tw::TypeBuilder<Spinner>& t) {
        t.field("speed", &Spinner::speed)
            .field("target", &Spinner::target)
            .field("label", &Spinner::label);
    }
    float speed = 1.0f;
    float angle = 0.0f;
    tw::Handle<tw::SceneObject> target;
    std::string label;

protected:
    // Adds per frame and ignores the frame's length, which keeps the work to one addition and
    // leaves mostly the engine's own cost to measure.
    void update() override { angle += speed; }
};

// A component without per-frame hooks, which must cost nothing per frame.
class Idle : public tw::Component {
    TW_COMPONENT(Idle)
};

void BM_FrameUpdate_10kComponents(benchmark::State& state) {
    constexpr int kComponents = 10000;
    tw::Engine engine;
    for (int i = 0; i < kComponents; ++i) {
        tw::SceneObject& o = engine.createObject("Spinner");
        // Both go on every object, so the engine holds 20,000 components, of which the 10,000
        // Spinners have an update.
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
    }
    // Run before the timed loop, so that the loop sees only steady frames.
    engine.frame(0.02f); // the starts
    for (auto _ : state) {
        engine.frame(0.02f);
    }
    // Rate and invert together give seconds per Spinner update: a frame of 50 microseconds over
    // 10,000 of them shows as 5 nanoseconds.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdate_10kComponents)->Unit(benchmark::kMicrosecond);

// 500 roots of 10 objects (a root and nine children), each with a component, every other one
// referring to its root.
std::string bigScene() {
    std::string json = R"({"objects": [)";
    for (int root = 0; root < 500; ++root) {
        json += root == 0 ? "" : ",";
        json +=
            R"({"name": "Root)" + std::to_string(root) + R"(", "id": "r)" + std::to_string(root) +
            R"(", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [{"type": "Spinner",
                "fields": {"speed": 2.5, "label": "root"}}], "children": [)";
        for (int child = 0; child < 9; ++child) {
            json += child == 0 ? "" : ",";
            json +=
                R"({"name": "Child)" + std::to_string(child) +
                R"(", "tag": "Land", "layer": 8, "position": [0, 0, 1], "components": [{"type": "Spinner", "fields": {"speed": 1.5)";
            // Children 0, 2, 4, 6 and 8 point at the root's id, so five references are resolved
            // per root, 2500 in the whole scene.
            if (child % 2 == 0) {
                json += R"(, "target": {"ref": "r)" + std::to_string(root) + R"("})";
            }
            // Closes, in order, the fields, the component, the component list and the child; the
            // optional target above must come before it.
            json += "}}]}";
        }
        json += "]}";
    }
    return json + "]}";
}

void BM_SceneLoad_5kObjects(benchmark::State& state) {
    // The scene names its components by type, so Spinner has to be registered before the load.
    tw::registerTypes<Spinner>();
    tw::Harness files;
    files.writeScene("Big", bigScene());
    tw::EngineConfig config;
    config.sceneFolder = files.sceneFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<tw::Engine>(config);
        // The names are not used; the call is made here so that its cost falls while the clock is
        // stopped.
        engine->scenes().sceneNames();
        state.ResumeTiming();
        const tw::Status loaded = engine->scenes().loadNow("Big");
        if (!loaded) {
            state.SkipWithError(loaded.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(engine->roots().data());
        state.PauseTiming();
        // Destroyed with the clock stopped, so taking down 5000 objects does not count as loading.
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 5000;
}
BENCHMARK(BM_SceneLoad_5kObjects)->Unit(benchmark::kMillisecond);

} // namespace

// A scene of N bare roots, loaded and then unloaded: each root joins and leaves the engine's root
// list, so the cost per root must not grow with the number of roots.
void BM_SceneLoadAndUnload_ManyRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    std::string json = R"({"objects": [)";
    for (int root = 0; root < roots; ++root) {
        json += root == 0 ? R"({"name": "R"})" : R"(, {"name": "R"})";
    }
    tw::Harness files;
    files.writeScene("Roots", json + "]}");
    files.writeScene("Empty", R"({"objects": []})");
    tw::EngineConfig config;
    config.sceneFolder = files.sceneFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<tw::Engine>(config);
        engine->scenes().sceneNames();
        state.ResumeTiming();
        if (const tw::Status loaded = engine->scenes().loadNow("Roots"); !loaded) {
            state.SkipWithError(loaded.message().c_str());
            break;
        }
        // Loading the empty scene is the timed unload. Destroying the engine instead would mix in
        // the cost of its own teardown.
        if (const tw::Status emptied = engine->scenes().loadNow("Empty"); !emptied) {
            state.SkipWithError(emptied.message().c_str());
            break;
        }
        benchmark::DoNotOptimize(engine->roots().data());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    // Gives the library the size to fit a growth curve against. From 10,000 to 100,000 roots, a
    // constant cost per root takes about 10 times as long, while a search of the whole list for
    // each root would take about 100 times.
    state.SetComplexityN(roots);
}
BENCHMARK(BM_SceneLoadAndUnload_ManyRoots)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
