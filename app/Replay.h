#pragma once

#include "app/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {
class Engine;
}

namespace tw::app {

// What a run started from, besides its inputs: enough to start the same run again.
struct ReplayHeader {
    std::string version; // the game version that recorded it
    int level = 0;       // 0: the run started on the start menu
    bool freeMode = false;
    int vehicle = 0; // the selected vehicle number in the record at the start
    std::string platform;
    std::uint64_t seed = 1;
    std::string hostReward = "ok";
    bool autopilot = false;
    double seconds = 0.0; // the run's --seconds; 0 ran until the result
    // The player's vehicle's tuning when it first appeared (level::playerVehicleTuning); 0 when
    // the run never had one.
    std::uint64_t vehicleTuning = 0;
};

// One input fed to the engine, before the physics step numbered `frame` (0 is the first).
struct ReplayEvent {
    std::int64_t frame = 0;
    decltype(ScriptEvent::action) action;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events; // in step order
    std::uint64_t finalHash = 0;     // stateHash() once the recorded run was over
};

// The file: "TWRP", a format number, the header, the events, the final hash and a checksum of
// all bytes before it, integers little-endian.
std::string encodeReplay(const Replay& replay);
struct ReplayLoad {
    Replay replay;
    std::string error; // empty on success
};
ReplayLoad decodeReplay(const std::string& bytes);
ReplayLoad loadReplay(const std::filesystem::path& file);
// Replaces the file atomically: a failed write leaves no half file behind. Empty on success.
std::string saveReplay(const std::filesystem::path& file, const Replay& replay);

// The active objects' names and poses, in tree order, folded into one number: two runs that end
// alike have the same hash.
std::uint64_t stateHash(const Engine& engine);

} // namespace tw::app
