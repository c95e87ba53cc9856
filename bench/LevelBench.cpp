#include "BenchRender.h"
#include "BenchResources.h"
#include "app/GameTypes.h"
#include "app/HeadlessRun.h"
#include "app/Replay.h"
#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/AllocCounter.h"
#include "engine/harness/TempFolder.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelRun.h"
#include "services/ProcessServices.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

// The game's types registered and its resource folder; empty, with the benchmark skipped,
// where the scenes cannot be found.
std::filesystem::path gameResources(benchmark::State& state) {
    tw::app::registerGameTypes();
    std::filesystem::path resources = tw::bench::resourceFolder();
    if (resources.empty()) {
        state.SkipWithError("no scenes folder: set TARNWHEEL_RESOURCE_DIR");
    }
    return resources;
}

// A fresh engine on its own data folder, set to play level `level`.
std::unique_ptr<tw::Engine> makeLevelEngine(const std::filesystem::path& resources,
                                            const std::filesystem::path& data, int level = 1) {
    tw::EngineConfig config;
    config.dataFolder = data;
    config.sceneFolder = resources / "scenes";
    config.assetFolder = resources / "assets";
    config.seed = 1;
    auto engine = std::make_unique<tw::Engine>(config);
    tw::MConstants::CurrentLevelNumber = level;
    tw::MConstants::CurrentGameMode = tw::MConstants::GAME_MODES::LEVEL;
    return engine;
}

// As the game starts a level: the process-wide services, the level scene, then the autopilot.
tw::Status startLevel(tw::Engine& engine) {
    tw::createProcessServices(engine);
    tw::Status loaded = engine.scenes().loadNow(tw::MConstants::Env_1);
    if (loaded) {
        tw::level::enableAutopilot(engine);
    }
    return loaded;
}

// One whole run of level 1 as `tarnwheel run --headless --level 1 --autopilot --until-result`
// plays it: a fresh engine and save, the scene loaded, 50 frames a second until the result
// screen opens. Reports game seconds played per wall second.
void BM_AutopilotRun_Level1(benchmark::State& state) {
    const std::filesystem::path resources = gameResources(state);
    if (resources.empty()) {
        return;
    }
    tw::Log::setEnabled(false);
    double gameSeconds = 0.0;
    bool won = true;
    // Heap allocations in the frames of steady play: after the first twenty seconds (the
    // countdown, first sounds and first brake lights make their objects once), before the
    // result screen.
    constexpr int kWarmUpFrames = 1000;
    std::uint64_t steadyAllocations = 0;
    std::int64_t steadyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tw::TempFolder data;
        auto engine = makeLevelEngine(resources, data.path());
        state.ResumeTiming();

        const tw::Status loaded = startLevel(*engine);
        if (!loaded) {
            state.SkipWithError(loaded.message().c_str());
            break;
        }
        const double before = engine->time().time();
        // Ten minutes of game time at most, in case a change leaves the level unfinished.
        for (int frame = 0; frame < 30000; ++frame) {
            const std::uint64_t allocationsBefore = tw::allocationCount();
            engine->frame(0.02f);
            if (tw::level::readRunResult(*engine).resultShown) {
                break; // the result screen is built once, not steady play
            }
            if (frame >= kWarmUpFrames) {
                steadyAllocations += tw::allocationCount() - allocationsBefore;
                ++steadyFrames;
            }
        }
        const tw::level::RunResult result = tw::level::readRunResult(*engine);
        won = won && result.resultShown && result.won;
        gameSeconds += engine->time().time() - before;

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    tw::Log::setEnabled(true);
    if (!won) {
        state.SkipWithError("the autopilot did not win level 1");
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(steadyAllocations) /
        static_cast<double>(std::max<std::int64_t>(steadyFrames, 1));
}
BENCHMARK(BM_AutopilotRun_Level1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One rendered 1280×720 frame of level 1 with its HUD at a quality preset, while the autopilot
// drives: twenty seconds into the run, then one game frame (not timed) before each rendered one,
// so every frame shows the level from a little further along the route.
void BM_RenderFrame_Level1(benchmark::State& state, tw::render::QualityPreset quality) {
    const std::filesystem::path resources = gameResources(state);
    if (resources.empty()) {
        return;
    }
    tw::bench::RenderTarget target;
    if (!target.open(state)) {
        return;
    }
    tw::Log::setEnabled(false);
    tw::TempFolder data;
    auto engine = makeLevelEngine(resources, data.path());
    const tw::Status loaded = startLevel(*engine);
    if (!loaded) {
        tw::Log::setEnabled(true);
        state.SkipWithError(loaded.message().c_str());
        return;
    }
    engine->part<tw::render::QualitySettings>().choose(quality);
    for (int frame = 0; frame < 1000; ++frame) {
        engine->frame(0.02f);
    }
    target.renderer.setUiSource([](tw::Engine& e, int width, int height) {
        return &tw::ui::buildUiFrame(e, width, height);
    });
    target.measure(state, *engine, [&engine] { engine->frame(0.02f); });
    tw::Log::setEnabled(true);
}
// The run is won about 48 s in: 600 frames from 20 s stay on the road.
BENCHMARK_CAPTURE(BM_RenderFrame_Level1, low, tw::render::QualityPreset::Low)
    ->Apply(tw::bench::renderTimes)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderFrame_Level1, medium, tw::render::QualityPreset::Medium)
    ->Apply(tw::bench::renderTimes)
    ->Iterations(600);
BENCHMARK_CAPTURE(BM_RenderFrame_Level1, high, tw::render::QualityPreset::High)
    ->Apply(tw::bench::renderTimes)
    ->Iterations(600);

// One frame of a level under attack, as the autopilot plays it: missiles falling from their drop
// points, the tank firing at the enemy vehicles, explosions coming and going through the pool,
// on every level with falling missiles or the tank (the argument). After a warm-up long enough
// for every drop point to have dropped and the pool to have grown to what is in flight at once,
// a frame should make and free nothing on the heap. Twenty seconds are measured: every one of
// these levels is still being played then.
void BM_MissileBarrage_Level(benchmark::State& state) {
    const std::filesystem::path resources = gameResources(state);
    if (resources.empty()) {
        return;
    }
    tw::Log::setEnabled(false);
    tw::TempFolder data;
    auto engine = makeLevelEngine(resources, data.path(), static_cast<int>(state.range(0)));
    const tw::Status loaded = startLevel(*engine);
    if (!loaded) {
        tw::Log::setEnabled(true);
        state.SkipWithError(loaded.message().c_str());
        return;
    }
    for (int frame = 0; frame < 1500; ++frame) {
        engine->frame(0.02f);
    }
    const std::uint64_t before = tw::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine->frame(0.02f);
        ++frames;
    }
    const std::uint64_t allocations = tw::allocationCount() - before;
    const bool stillPlaying = !tw::level::readRunResult(*engine).resultShown;
    tw::Log::setEnabled(true);
    if (!stillPlaying) {
        state.SkipWithError("the run ended while it was measured");
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_MissileBarrage_Level)
    ->ArgName("level")
    ->Arg(3)
    ->Arg(4)
    ->Arg(7)
    ->Arg(11)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

} // namespace

// `tarnwheel replay` of the autopilot's run of level 1, start-up included: a fresh engine and
// data folder, the level loaded, the recorded run played to its end and its state hash checked.
// Reports the playback speed as game seconds per wall second, the ratio to real time.
void BM_ReplayLevel1(benchmark::State& state) {
    const std::filesystem::path resources = gameResources(state);
    if (resources.empty()) {
        return;
    }
    tw::Log::setEnabled(false);
    setenv("TARNWHEEL_RESOURCE_DIR", resources.c_str(), 1);
    tw::TempFolder folder;
    tw::app::HeadlessOptions recording;
    recording.setup.level = 1;
    recording.setup.dataDir = folder.path() / "recorded";
    recording.autopilot = true;
    recording.recordFile = (folder.path() / "level1.bin").string();
    std::ostringstream out;
    std::ostringstream err;
    tw::app::ReplayLoad load;
    if (tw::app::runHeadless(recording, tw::app::gameHooks(), out, err) == 0) {
        load = tw::app::loadReplay(recording.recordFile);
    } else {
        load.error = err.str();
    }
    double gameSeconds = 0.0;
    for (auto _ : state) {
        if (!load.error.empty()) {
            state.SkipWithError(load.error.c_str());
            break;
        }
        state.PauseTiming();
        tw::TempFolder data;
        tw::app::HeadlessOptions playback;
        playback.setup.level = load.replay.header.level;
        playback.setup.seed = load.replay.header.seed;
        playback.setup.dataDir = data.path();
        playback.autopilot = load.replay.header.autopilot;
        playback.replay = load.replay;
        std::ostringstream report;
        state.ResumeTiming();

        if (tw::app::runHeadless(playback, tw::app::gameHooks(), report, err) != 0) {
            state.SkipWithError(("the replay did not play: " + err.str()).c_str());
            break;
        }
        state.PauseTiming();
        gameSeconds += nlohmann::json::parse(report.str().substr(0, report.str().find('\n')))
                           .at("game_seconds")
                           .get<double>();
        state.ResumeTiming();
    }
    unsetenv("TARNWHEEL_RESOURCE_DIR");
    tw::Log::setEnabled(true);
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();
