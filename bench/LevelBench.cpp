#include "BenchResources.h"
#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/TempFolder.h"
#include "level/LevelRun.h"
#include "level/LevelTypes.h"
#include "services/ProcessServices.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// One whole run of level 1 as `tarnwheel run --headless --level 1 --autopilot --until-result`
// plays it: a fresh engine and save, the scene loaded, 50 frames a second until the result
// screen opens. Reports game seconds played per wall second.
void BM_AutopilotRun_Level1(benchmark::State& state) {
    tw::level::registerGameTypes();
    const std::filesystem::path resources = tw::bench::resourceFolder();
    if (resources.empty()) {
        state.SkipWithError("no scenes folder: set TARNWHEEL_RESOURCE_DIR");
        return;
    }
    tw::Log::setEnabled(false);
    double gameSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        tw::TempFolder data;
        tw::EngineConfig config;
        config.dataFolder = data.path();
        config.sceneFolder = resources / "scenes";
        config.assetFolder = resources / "assets";
        config.seed = 1;
        auto engine = std::make_unique<tw::Engine>(config);
        tw::MConstants::CurrentLevelNumber = 1;
        tw::MConstants::CurrentGameMode = tw::MConstants::GAME_MODES::LEVEL;
        state.ResumeTiming();

        tw::createProcessServices(*engine);
        const tw::Status loaded = engine->scenes().loadNow(tw::MConstants::Env_1);
        if (!loaded) {
            state.SkipWithError(loaded.message().c_str());
            break;
        }
        tw::level::enableAutopilot(*engine);
        const double before = engine->time().time();
        // Ten minutes of game time at most, in case a change leaves the level unfinished.
        for (int frame = 0; frame < 30000 && !tw::level::readRunResult(*engine).resultShown;
             ++frame) {
            engine->frame(0.02f);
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
}
BENCHMARK(BM_AutopilotRun_Level1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
