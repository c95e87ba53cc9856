#pragma once

#include "app/GameStart.h"
#include "app/InputScript.h"
#include "app/Replay.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace tw::app {

struct HeadlessOptions {
    GameSetup setup;
    bool autopilot = false;
    // Stop after this many game seconds; without it the run goes on until the result screen opens.
    std::optional<double> seconds;
    std::string scriptFile;
    // Writes the run's inputs, step by step, to this file at the end (--record).
    std::string recordFile;
    // Feeds these inputs at their steps instead of a script (tarnwheel replay); the setup and
    // the autopilot come from its header.
    std::optional<Replay> replay;
};

// The player's money and progress as the record holds them after the run.
struct RecordSummary {
    int gold = 0;
    int cash = 0;
    int xpoints = 0;
    int lastUnlockedLevel = 0;
    bool saved = false; // the save file holds the record as reported
};

// What the runner needs to know of the game; the real game's come from the level scene and the
// save controller, tests put in their own.
struct GameHooks {
    // Presses the mission panel's start button; false when the scene has none.
    std::function<bool(Engine&)> pressStart;
    // Hands the vehicle to the autopilot (which presses start itself).
    std::function<bool(Engine&)> enableAutopilot;
    // Presses through the menu scene's buttons to the selected level, as the autopilot's way
    // from the start menu into a level; false when the scene shows no menu.
    std::function<bool(Engine&)> leaveMenu;
    // Whether the result screen has opened, its outcome and its loss reason.
    std::function<bool(Engine&)> resultShown;
    std::function<bool(Engine&)> won;
    std::function<std::string(Engine&)> lossReason;
    std::function<double(Engine&)> distanceTravelled;
    // km/h of the player's vehicle now; the report gives the highest seen after any step.
    std::function<double(Engine&)> vehicleSpeed;
    // Puts the player's vehicle where a script's teleport says; false when it cannot.
    std::function<bool(Engine&, const TeleportEvent&)> teleport;
    std::function<std::optional<RecordSummary>(Engine&)> record;
    // The vehicle the record selects (1 and up), for the replay's header.
    std::function<int(Engine&)> selectedVehicle;
    // The player's vehicle's tuning fingerprint, once the scene has a player vehicle.
    std::function<std::optional<std::uint64_t>(Engine&)> vehicleTuning;
};

// The game's own hooks.
GameHooks gameHooks();

// Runs the game without a window at fixed steps as fast as the machine allows: progress lines on
// `err` about once per ten game seconds, one JSON object on `out` at the end. Returns an exit code.
int runHeadless(const HeadlessOptions& options, const GameHooks& hooks, std::ostream& out,
                std::ostream& err);

} // namespace tw::app
