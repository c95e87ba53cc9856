#include "core/CoreTypes.h"
#include "core/MConstants.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/TempFolder.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/KitTypes.h"
#include "level/LevelRun.h"
#include "level/LevelTypes.h"
#include "services/ProcessServices.h"
#include "services/ServicesTypes.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace {

// The folder holding scenes/ and assets/: TARNWHEEL_RESOURCE_DIR when set, as for the game,
// else the source tree above the benchmark's own build folder.
std::filesystem::path resourceFolder() {
    if (const char* env = std::getenv("TARNWHEEL_RESOURCE_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code error;
    for (std::filesystem::path at = std::filesystem::canonical("/proc/self/exe", error);
         !error && at.has_parent_path() && at != at.root_path(); at = at.parent_path()) {
        if (std::filesystem::exists(at / "scenes" / "scenes.json")) {
            return at;
        }
    }
    return {};
}

void registerGame() {
    static std::once_flag once;
    std::call_once(once, [] {
        tw::ui::registerUiTypes();
        tw::audio::registerAudioTypes();
        tw::render::registerRenderTypes();
        tw::registerPhysicsTypes();
        tw::kits::registerKitTypes();
        tw::registerCoreTypes();
        tw::registerServicesTypes();
        tw::level::registerLevelTypes();
    });
}

// One whole run of level 1 as `tarnwheel run --headless --level 1 --autopilot --until-result`
// plays it: a fresh engine and save, the scene loaded, 50 frames a second until the result
// screen opens. Reports game seconds played per wall second.
void BM_AutopilotRun_Level1(benchmark::State& state) {
    registerGame();
    const std::filesystem::path resources = resourceFolder();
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
