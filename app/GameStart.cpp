/*
 * Builds the engine for a GameSetup and brings it to its first scene. makeGameEngine must come
 * first: it finds the resources, registers the game's types and makes the data folder. startGame
 * then works on that engine, and the gap between the two lets a caller such as runHeadless put
 * files into the data folder before the game starts.
 */
#include "app/GameStart.h"

#include "app/GameTypes.h"
#include "app/ResourceSearch.h"
#include "core/MConstants.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"
#include "services/AdEmpty.h"
#include "services/ProcessServices.h"

#include <system_error>

namespace tw::app {

std::unique_ptr<Engine> makeGameEngine(const GameSetup& setup, bool desktop, std::string& error) {
    const ResourceLookup resources = findResourceRoot(gameResourceSearch());
    if (resources.root.empty()) {
        error = resources.error;
        return nullptr;
    }
    // The published game keeps its diagnostics to itself; --verbose shows them.
    Log::setEnabled(setup.verbose);
    // Registration comes before an engine exists to load scenes that use these types; repeated
    // calls do nothing.
    app::registerGameTypes();
    EngineConfig config;
    config.dataFolder = resolveDataFolder(setup.dataDir);
    config.sceneFolder = resources.root / "scenes";
    config.assetFolder = resources.root / "assets";
    config.seed = setup.seed;
    config.openUrlsOnDesktop = desktop;
    std::error_code ignored;
    // A folder that cannot be made shows up as a failed save, which the save controller logs.
    std::filesystem::create_directories(config.dataFolder, ignored);
    return std::make_unique<Engine>(std::move(config));
}

std::string firstSceneName(const GameSetup& setup) {
    // Free mode needs no level: --mode free alone drives off at once.
    return setup.level || setup.freeMode ? std::string(MConstants::Env_1) : std::string("UIScene");
}

Status startGame(Engine& engine, const GameSetup& setup) {
    // Checked before anything is set up, so a refused start leaves the host, the services and the
    // chosen level untouched.
    if (const std::string& refusal = engine.part<DataFolderLock>().refusal(); !refusal.empty()) {
        return Status::failure(refusal);
    }
    DesktopHostSettings host;
    // A name that is not recognised falls back to Ok, and an unknown platform to an empty code.
    host.reward = hostRewardFromName(setup.hostReward).value_or(HostReward::Ok);
    host.platformCode = platformCodeFromName(setup.platform).value_or("");
    engine.part<DesktopHost>().configure(host);
    AdEmpty::keepLogOn = setup.verbose;
    if (createProcessServices(engine) == nullptr) {
        return Status::failure("the process-wide services did not load (see the log)");
    }
    // These are static values, set before the scene loads so that it starts with them. With
    // neither option they stay as they are; --level 3 --mode free sets level 3 and FREE.
    if (setup.level) {
        MConstants::CurrentLevelNumber = *setup.level;
    }
    if (setup.level || setup.freeMode) {
        MConstants::CurrentGameMode =
            setup.freeMode ? MConstants::GAME_MODES::FREE : MConstants::GAME_MODES::LEVEL;
    }
    return engine.scenes().loadNow(firstSceneName(setup));
}

} // namespace tw::app
