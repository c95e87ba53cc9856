/*
 * Measures what three coins pay by comparing two free-mode runs of level 1 that differ in their
 * data folder and in a script driving through the coins. The coin positions come from the loaded
 * scene, so the test follows the terrain if it moves them. The gold reported at the end must then
 * match the gold read back from the save file.
 */
#include "app/GameTypes.h"
#include "app/HeadlessRun.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/harness/Harness.h"
#include "engine/harness/TempFolder.h"
#include "services/ProcessServices.h"
#include "world/CoinCollector.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw {
namespace {

// Where the terrain puts the coins of level 1's start, as the game's free mode shows them.
std::vector<Vec3> levelOneCoins() {
    app::registerGameTypes();
    HarnessOptions options;
    options.sceneFolder = TARNWHEEL_SOURCE_DIR "/scenes";
    options.assetFolder = TARNWHEEL_SOURCE_DIR "/assets";
    Harness harness(options);
    EXPECT_NE(createProcessServices(harness.engine()), nullptr);
    // Level and mode are process-wide settings, so they are chosen before the scene loads, and the
    // mode is set to LEVEL afterwards to keep FREE from reaching later tests.
    MConstants::CurrentLevelNumber = 1;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    EXPECT_TRUE(harness.loadScene(MConstants::Env_1));
    std::vector<Vec3> coins;
    for (CoinCollector* coin : harness->findObjectsOfType<CoinCollector>(true)) {
        // Three coins are enough; finding fewer is caught by the size check in the test.
        if (coins.size() < 3) {
            coins.push_back(coin->transform().position());
        }
    }
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    return coins;
}

TEST(FreeModeCoins, DrivingThroughACoinGroupPaysTenGoldACoinInTheReportAndTheSave) {
    const std::vector<Vec3> coins = levelOneCoins();
    ASSERT_EQ(coins.size(), 3u);
    TempFolder data;
    std::ostringstream script;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // One teleport a second, at 0.5, 1.5 and 2.5, all inside the 4-second run. The word
        // "ground" takes the place of the coin's height.
        script << 0.5 + static_cast<double>(i) << " teleport " << coins[i].x << " ground "
               << coins[i].z << '\n';
    }
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a run opens it.
    std::ofstream(data.path() / "coins.script") << script.str();

    const auto runFree = [&data](const std::string& folder, bool withScript) {
        app::HeadlessOptions options;
        // A folder for each run keeps the gold saved by the first out of the second.
        options.setup.dataDir = data.path() / folder;
        options.setup.level = 1;
        options.setup.freeMode = true;
        options.seconds = 4.0;
        if (withScript) {
            options.scriptFile = (data.path() / "coins.script").string();
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(app::runHeadless(options, app::gameHooks(), out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    };
    const nlohmann::json without = runFree("plain", false);
    const nlohmann::json with = runFree("coins", true);
    const int gold = with["gold"].get<int>();
    // The plain run is the baseline, so gold both runs receive cancels out: 3 coins at 10 each
    // leave 30.
    EXPECT_EQ(gold, without["gold"].get<int>() + 30) << with.dump();

    // The save file holds the same gold.
    Harness reader;
    auto& save = reader.create("Save").addComponent<PlayerDataController>();
    // Zeroed so that a match below has to come from Load.
    save.playerData.PlayerGold = 0;
    ASSERT_TRUE(std::filesystem::exists(data.path() / "coins" / "GameState.Gd"));
    std::filesystem::copy_file(data.path() / "coins" / "GameState.Gd", save.filePath(),
                               std::filesystem::copy_options::overwrite_existing);
    save.Load();
    EXPECT_EQ(save.playerData.PlayerGold, gold);
}

} // namespace
} // namespace tw
