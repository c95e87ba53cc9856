#pragma once

#include "app/InputScript.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {
class Engine;
class SceneObject;
} // namespace tw

namespace tw::app {

// A file of the data folder as the run found it (the save, the promotions' data): a replay
// plays in a folder of its own that starts with these.
struct ReplayFile {
    std::string name;
    std::string bytes;
    bool operator==(const ReplayFile&) const = default;
};

// A level won during the run, with the game seconds from its scene's load to the result.
struct ReplayWin {
    int level = 0;
    double seconds = 0.0;
    bool operator==(const ReplayWin&) const = default;
};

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
    std::vector<ReplayFile> startFiles;
    // Recorded in a window: the frames' own lengths and the devices' input, no autopilot and no
    // start pressed for the player.
    bool window = false;
    std::vector<ReplayWin> wins;
};

// One input fed to the engine, before the physics step numbered `frame` (0 is the first).
struct ReplayEvent {
    std::int64_t frame = 0;
    decltype(ScriptEvent::action) action;
};

// A device's input fed to the engine before the frame numbered `frame` (0 is the first).
struct ReplayFeed {
    std::int64_t frame = 0;
    InputFeed feed;
};

// The window's drawable size from the frame numbered `frame` on.
struct ReplayResize {
    std::int64_t frame = 0;
    int width = 0;
    int height = 0;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEvent> events; // in step order
    std::vector<ReplayFeed> feeds;   // in frame order
    std::vector<ReplayResize> resizes;
    // A window's frame lengths in milliseconds, one a frame; empty for fixed steps.
    std::vector<std::uint16_t> frameMillis;
    std::uint64_t finalHash = 0; // stateHash() once the recorded run was over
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

// The files of a data folder a run depends on (the save, the promotions' data; not the lock or
// the logs), by name.
std::vector<ReplayFile> dataFolderFiles(const std::filesystem::path& folder);
// Writes a replay's start files into the folder it plays in; refuses a folder that already holds
// a game's save, which the replay would overwrite. Empty on success.
std::string plantStartFiles(const std::filesystem::path& folder,
                            const std::vector<ReplayFile>& files);

// Feeds a window's recorded run to an engine frame by frame: its size and its devices' input.
class ReplayFeeder {
public:
    explicit ReplayFeeder(const Replay& replay) : replay_(replay) {}
    // Before the frame numbered `frame`, frames in rising order.
    void before(Engine& engine, std::int64_t frame);

private:
    const Replay& replay_;
    std::size_t nextFeed_ = 0;
    std::size_t nextResize_ = 0;
};

// The active objects' names and poses, in tree order, folded into one number: two runs that end
// alike have the same hash. `leaveOut` (a replay's viewer camera) is not part of the run.
std::uint64_t stateHash(const Engine& engine, const SceneObject* leaveOut = nullptr);

} // namespace tw::app
