#include "app/HeadlessRun.h"

#include "app/ButtonPress.h"
#include "app/Cli.h"
#include "app/ScriptPlayer.h"
#include "core/MConstants.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace tw::app {

namespace {

// A run that never reaches a result gives up after this much game time, or after this much
// simulated real time when game time stands still (a pause, an unanswered rewarded video).
constexpr double kGiveUpGameSeconds = 1800.0;
constexpr double kGiveUpRealSeconds = 3600.0;
constexpr double kProgressEvery = 10.0;

// What the result screen showed when it opened.
struct SeenResult {
    bool won = false;
    std::string reason;
    int level = 0;
    bool freeMode = false;
};

// Rounded to `scale` steps a unit (10 for tenths); dividing by a whole number keeps the printed
// value short (577.8, not 577.8000000000001).
double rounded(double value, double scale) {
    return std::round(value * scale) / scale;
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

int runHeadless(const HeadlessOptions& options, const GameHooks& hooks, std::ostream& out,
                std::ostream& err) {
    std::optional<InputScript> script;
    if (!options.scriptFile.empty()) {
        auto parsed = loadInputScript(options.scriptFile);
        if (!parsed.error.empty()) {
            err << "tarnwheel: " << options.scriptFile << ": " << parsed.error << '\n';
            return kExitFailure;
        }
        script = std::move(parsed.script);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    std::string missing;
    auto engine = makeGameEngine(options.setup, false, missing);
    if (engine == nullptr) {
        err << "tarnwheel: " << missing << '\n';
        return kExitFailure;
    }
    // The replay's own data folder starts as the recorded run's did; a recording notes how
    // that was.
    if (options.replay) {
        if (const std::string error =
                plantStartFiles(engine->dataFolder(), options.replay->header.startFiles);
            !error.empty()) {
            err << "tarnwheel: " << error << '\n';
            return kExitFailure;
        }
    }
    std::vector<ReplayFile> startFiles;
    if (!options.recordFile.empty()) {
        startFiles = dataFolderFiles(engine->dataFolder());
    }
    if (const Status started = startGame(*engine, options.setup); !started) {
        err << "tarnwheel: " << started.message() << '\n';
        return kExitFailure;
    }
    const auto has = [&](const auto& hook) { return static_cast<bool>(hook); };
    const int vehicle = has(hooks.selectedVehicle) ? hooks.selectedVehicle(*engine) : 0;
    if (options.replay && options.replay->header.vehicle != vehicle) {
        err << "tarnwheel: the replay drove vehicle " << options.replay->header.vehicle
            << ", the data folder's record selects vehicle " << vehicle << '\n';
        return kExitFailure;
    }
    std::optional<Replay> recording;
    if (!options.recordFile.empty()) {
        recording.emplace();
        recording->header = {TARNWHEEL_VERSION,
                             options.setup.level.value_or(0),
                             options.setup.freeMode,
                             vehicle,
                             options.setup.platform,
                             options.setup.seed,
                             options.setup.hostReward,
                             options.autopilot,
                             options.seconds.value_or(0.0),
                             0,
                             std::move(startFiles),
                             false,
                             {}};
    }
    std::optional<ScriptPlayer> player;
    if (script) {
        player.emplace(*engine, std::move(*script), hooks);
        if (recording) {
            player->onPlayed = [&](const ScriptEvent& event) {
                recording->events.push_back(
                    {static_cast<std::int64_t>(engine->time().frameCount()), event.action});
            };
        }
    }
    std::size_t nextReplayed = 0;
    const auto replayDone = [&] {
        return !options.replay || nextReplayed >= options.replay->events.size();
    };
    // Without a script the autopilot also finds its own way from the menu to the level.
    const bool autopilotLeavesMenus = options.autopilot && !player;
    if (options.autopilot) {
        const bool driving = has(hooks.enableAutopilot) && hooks.enableAutopilot(*engine);
        const bool leaving =
            !driving && autopilotLeavesMenus && has(hooks.leaveMenu) && hooks.leaveMenu(*engine);
        if (!driving && !leaving && !player) {
            err << "tarnwheel: the scene " << engine->scenes().activeName()
                << " has no level for the autopilot\n";
            return kExitFailure;
        }
    }
    // A run that leaves the first scene meets each new scene once: the level's start button
    // (or the autopilot) and the menu's way to the level want it freshly loaded.
    bool freshScene = false;
    const Connection sceneLoads =
        engine->scenes().onLoaded([&](const std::string&, int) { freshScene = true; });
    const float step = engine->time().fixedDeltaTime();
    double nextProgress = kProgressEvery;
    // The last result screen seen: a script may go on past it, back into the menus.
    std::optional<SeenResult> seen;
    bool resultBefore = false;
    bool tuningSeen = false;
    double topSpeed = 0.0;
    // A window's run plays its own frame lengths and device input, and ends with its frames.
    const Replay* window =
        options.replay && options.replay->header.window ? &*options.replay : nullptr;
    std::optional<ReplayFeeder> feeder;
    if (window != nullptr) {
        feeder.emplace(*window);
    }
    while (!engine->quitRequested()) {
        const auto frame = static_cast<std::int64_t>(engine->time().frameCount());
        if (window != nullptr) {
            if (static_cast<std::size_t>(frame) >= window->frameMillis.size()) {
                break;
            }
            feeder->before(*engine, frame);
        }
        if (player) {
            if (const std::string error = player->playDue(); !error.empty()) {
                err << "tarnwheel: " << options.scriptFile << ": " << error << '\n';
                return kExitFailure;
            }
        }
        // A recorded event is fed before the same step as in the recorded run.
        for (; !replayDone() && options.replay->events[nextReplayed].frame <=
                                    static_cast<std::int64_t>(engine->time().frameCount());
             ++nextReplayed) {
            const ReplayEvent& event = options.replay->events[nextReplayed];
            if (!playAction(*engine, hooks, event.action)) {
                err << "tarnwheel: the replay diverged at step " << event.frame << ": "
                    << describeMissing(event.action) << '\n';
                return kExitFailure;
            }
        }
        engine->frame(
            window != nullptr
                ? static_cast<float>(window->frameMillis[static_cast<std::size_t>(frame)]) / 1000.0f
                : step);
        // The vehicle's tuning is compared as soon as it is there: a vehicle that drives
        // otherwise would only end somewhere else.
        if (!tuningSeen && has(hooks.vehicleTuning)) {
            if (const auto tuning = hooks.vehicleTuning(*engine)) {
                tuningSeen = true;
                if (recording) {
                    recording->header.vehicleTuning = *tuning;
                }
                if (options.replay && options.replay->header.vehicleTuning != *tuning) {
                    err << "tarnwheel: the replay's vehicle was tuned otherwise (tuning "
                        << hex(options.replay->header.vehicleTuning) << ", this build's "
                        << hex(*tuning) << "), so its run would not play the same\n";
                    return kExitFailure;
                }
            }
        }
        if (has(hooks.vehicleSpeed)) {
            topSpeed = std::max(topSpeed, hooks.vehicleSpeed(*engine));
        }
        const bool firstFrame = engine->time().frameCount() == 1;
        // The player pressed start in a window's run, as part of its input.
        const bool pressesStart = !options.autopilot && window == nullptr && has(hooks.pressStart);
        if (firstFrame && pressesStart) {
            hooks.pressStart(*engine);
        }
        if (freshScene) {
            freshScene = false;
            if (!options.autopilot) {
                if (pressesStart) {
                    hooks.pressStart(*engine);
                }
            } else if (!(has(hooks.enableAutopilot) && hooks.enableAutopilot(*engine)) &&
                       autopilotLeavesMenus && has(hooks.leaveMenu)) {
                hooks.leaveMenu(*engine);
            }
        }
        const double gameSeconds = engine->time().time();
        const bool result = has(hooks.resultShown) && hooks.resultShown(*engine);
        if (result && !resultBefore) {
            seen = SeenResult{has(hooks.won) && hooks.won(*engine),
                              {},
                              MConstants::CurrentLevelNumber,
                              MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE};
            if (!seen->won && has(hooks.lossReason)) {
                seen->reason = hooks.lossReason(*engine);
            }
        }
        resultBefore = result;
        if (gameSeconds >= nextProgress) {
            err << "tarnwheel: " << engine->scenes().activeName() << ", "
                << static_cast<long>(gameSeconds) << " s of game time, "
                << engine->time().frameCount() << " frames";
            if (has(hooks.distanceTravelled)) {
                err << ", " << static_cast<long>(hooks.distanceTravelled(*engine)) << " m driven";
            }
            err << '\n';
            nextProgress += kProgressEvery;
        }
        // A script that still has events to play goes on past the result screen.
        const bool scriptDone = (!player || player->finished()) && replayDone();
        // Game time sums float steps, a hair short of whole seconds: half a step of margin
        // counts the whole steps in --seconds instead of adding one.
        if (window != nullptr) {
            continue;
        }
        if (options.seconds ? gameSeconds + step * 0.5 > *options.seconds : result && scriptDone) {
            break;
        }
        // A pause never lifted stops game time, with or without --seconds.
        if ((!options.seconds && gameSeconds >= kGiveUpGameSeconds) ||
            engine->time().unscaledTime() >= kGiveUpRealSeconds) {
            err << "tarnwheel: no result after " << static_cast<long>(gameSeconds)
                << " s of game time; giving up\n";
            break;
        }
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::ordered_json report;
    report["version"] = TARNWHEEL_VERSION;
    report["level"] = seen ? seen->level : options.setup.level.value_or(0);
    // Without a result screen the mode is the one played last: a run from the menus picks it there.
    report["mode"] =
        (seen ? seen->freeMode : MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE)
            ? "free"
            : "level";
    report["scene"] = engine->scenes().activeName();
    report["outcome"] = !seen ? "none" : seen->won ? "won" : "lost";
    report["reason"] = nullptr;
    if (seen && !seen->won) {
        report["reason"] = seen->reason;
    }
    report["game_seconds"] = rounded(engine->time().time(), 1000.0);
    report["frames"] = engine->time().frameCount();
    report["wall_seconds"] = rounded(wallSeconds, 1000.0);
    report["distance_m"] =
        has(hooks.distanceTravelled) ? rounded(hooks.distanceTravelled(*engine), 10.0) : 0.0;
    report["top_speed_kmh"] = rounded(topSpeed, 10.0);
    const auto record = has(hooks.record) ? hooks.record(*engine) : std::optional<RecordSummary>();
    for (const char* key : {"gold", "cash", "xpoints", "last_unlocked_level", "saved"}) {
        report[key] = nullptr;
    }
    if (record) {
        report["gold"] = record->gold;
        report["cash"] = record->cash;
        report["xpoints"] = record->xpoints;
        report["last_unlocked_level"] = record->lastUnlockedLevel;
        report["saved"] = record->saved;
    }
    out << report.dump() << '\n';
    const std::uint64_t hash = stateHash(*engine);
    if (recording) {
        recording->finalHash = hash;
        if (const std::string error = saveReplay(options.recordFile, *recording); !error.empty()) {
            err << "tarnwheel: " << options.recordFile << ": " << error << '\n';
            return kExitFailure;
        }
    }
    if (options.replay) {
        out << nlohmann::ordered_json{{"state_hash", hex(hash)}}.dump() << '\n';
        if (hash != options.replay->finalHash) {
            err << "tarnwheel: the replay diverged from the recorded run: state hash " << hex(hash)
                << ", recorded " << hex(options.replay->finalHash) << '\n';
            return kExitFailure;
        }
    }
    return kExitOk;
}

} // namespace tw::app
