#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw::app {

// What `play` and `run` share: which game to start and where its files are.
struct GameSetup {
    std::optional<std::filesystem::path> dataDir; // --data-dir
    std::optional<int> level;                     // --level: start in the level scene
    bool freeMode = false;                        // --mode free
    std::string platform;                         // --platform (vivo, mi, oppo) or empty
    std::uint64_t seed = 1;
    std::string hostReward = "ok"; // --host-reward: how the desktop host answers rewarded videos
    bool verbose = false;          // --verbose: keep the engine log on
};

// An engine for the game with the data folder made and the scenes and assets found (see
// ResourceSearch.h); null, with `error` saying where it looked, when they are nowhere.
std::unique_ptr<Engine> makeGameEngine(const GameSetup& setup, bool desktop, std::string& error);

// The scene the game opens with: the level scene with --level or --mode free, the menu scene
// otherwise.
std::string firstSceneName(const GameSetup& setup);

// Takes the data folder (refused while another game has it), installs the desktop host, makes the
// process-wide services, hands the chosen level and mode to the game and loads the first scene.
Status startGame(Engine& engine, const GameSetup& setup);

} // namespace tw::app
