/*
 * Declares the subcommands with CLI11, parses the arguments and hands the chosen subcommand's
 * values to the function that does its work. Options first land in plain structs bound by
 * reference, with range and format checks attached to the declarations, so the code after the
 * parse works on checked values. gameSetup then turns the common ones into a GameSetup, where an
 * empty data folder or a level of 0 stands for an option not given. A replay differs: its setup
 * comes from the header of the recorded file, and it may own a temporary folder that lives until
 * the run returns.
 */
#include "app/Cli.h"

#include "app/HeadlessRun.h"
#include "app/PlayCommand.h"
#include "app/ReplayWindow.h"
#include "app/SceneListCommand.h"
#include "app/ScreenshotCommand.h"
#include "core/SaveTool.h"
#include "engine/render/RenderQuality.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

namespace tw::app {

namespace {

// Members keep these defaults when their option is absent. CLI11 checks typed values only, so a
// level of 0, which --level would refuse, can mean that none was given.
struct PlayOptions {
    std::string dataDir;
    int level = 0;
    std::string mode = "level";
    std::string platform;
    bool fullscreen = false;
    std::string hostReward = "ok";
    bool verbose = false;
    std::uint64_t seed = 0; // with --seed; a window otherwise seeds from the clock
    std::string quality;
};

// headless and untilResult matter to the parser alone: the first is demanded, the second excludes
// --seconds. Neither is handed to runHeadless, which goes on to the result screen when no seconds
// are set.
struct RunOptions {
    bool headless = false;
    int level = 0;
    std::string mode = "level";
    bool autopilot = false;
    bool untilResult = false;
    double seconds = 0.0;
    unsigned seed = 1;
    std::string dataDir;
    std::string platform;
    std::string script;
    std::string hostReward = "ok";
    bool verbose = false;
    std::string record;
};

// Holds only how to play the file back. Level, mode, platform, seed, host reward and autopilot are
// read from the replay's header, since other values could make the run diverge.
struct ReplayOptions {
    std::string file;
    bool headless = false;
    std::string dataDir;
    double speed = 1.0;
    std::string view = "chase";
    std::string shot;
    double shotAt = 0.0;
};

struct ScreenshotOptions {
    std::string out;
    std::string scene;
    int level = 0;
    double seconds = 0.0;
    std::string size = "1280x720";
    std::string dataDir;
    bool autopilot = false;
    std::string script;
    std::string mode = "level";
    std::string quality;
};

struct InspectOptions {
    int level = 1;
    std::string mode = "level";
    double seconds = 0.0;
    std::string dataDir;
};

// The words are matched exactly, case included, so the code after the parse can compare them as
// plain strings.
const auto kModes = CLI::IsMember({"level", "free"});
const auto kQualities = CLI::IsMember({"low", "medium", "high"});
const auto kPlatforms = CLI::IsMember({"vivo", "mi", "oppo"});
const auto kLevels = CLI::Range(1, 15);
const auto kHostRewards = CLI::IsMember({"ok", "fail", "none"});

// A validator accepts a value by returning an empty string and refuses it by returning the error
// message.
const CLI::Validator kWindowSize(
    [](std::string& value) -> std::string {
        const auto x = value.find('x');
        // Asks for a single x with a digit on both sides. In 1280x720 the x is at index 4, and 4 +
        // 1 is below the length of 8. x720 fails on x > 0, 1280x on x + 1 < size, and 12x34x5 on
        // the search for a second x.
        const bool digits = x != std::string::npos && x > 0 && x + 1 < value.size() &&
                            value.find_first_not_of("0123456789x") == std::string::npos &&
                            value.find('x', x + 1) == std::string::npos;
        return digits ? std::string() : "size must look like 1280x720";
    },
    "WxH");

// A number of seconds a run can reach: CLI11's sign checks let "nan" through, and "inf" would
// never end it.
const CLI::Validator kFiniteSeconds(
    [](std::string& value) -> std::string {
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        // strtod stops at the first character it cannot use: for 12abc, end is two characters in,
        // short of the string's end, and the value is refused. An empty string would pass that
        // comparison, hence the separate test.
        const bool whole = !value.empty() && end == value.c_str() + value.size();
        return whole && std::isfinite(seconds) ? std::string() : "must be a finite number";
    },
    "SECONDS");

// A temporary folder, removed with what is in it.
class PlayFolder {
public:
    // Leaves path_ empty when there is no temporary directory or the folder cannot be made. The
    // caller has to test path() for this, as the failure is not reported in another way.
    PlayFolder() {
        std::error_code error;
        std::string name =
            (std::filesystem::temp_directory_path(error) / "tarnwheel-replay-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place and creates the folder under that name,
        // so it needs a writable string, and the name is worth keeping only after it succeeds.
        if (!error && mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~PlayFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            // The error_code overload keeps a file that cannot be deleted from throwing out of the
            // destructor.
            std::filesystem::remove_all(path_, ignored);
        }
    }
    // A copy would name the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A seed a player can type back after --seed.
std::uint64_t clockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The remainder lies between 0 and 1000000006, so the seed has at most ten digits. A tick
    // count of 2000000015 gives 1.
    return static_cast<std::uint64_t>(ticks) % 1000000007ULL;
}

// Leaves hostReward and verbose at GameSetup's defaults; callers that have such options set them
// afterwards.
GameSetup gameSetup(const std::string& dataDir, int level, const std::string& mode,
                    const std::string& platform, std::uint64_t seed) {
    GameSetup setup;
    if (!dataDir.empty()) {
        setup.dataDir = dataDir;
    }
    // For 0 the optional stays empty, because startGame and firstSceneName ask whether a level is
    // set, not which one. Storing the 0 would open the level scene instead of the menu.
    if (level > 0) {
        setup.level = level;
    }
    setup.freeMode = mode == "free";
    setup.platform = platform;
    setup.seed = seed;
    return setup;
}

} // namespace

// Works in three steps: declare the options, refuse an unknown first word, then parse and run the
// branch of the subcommand found. Help, version and results go to `out`, messages to `err`, so the
// output can be piped on its own.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Tarnwheel: drive army vehicles over off-road terrain through fifteen levels.",
                 "tarnwheel"};
    // A bare tarnwheel therefore fails in the parse and ends with kExitBadUsage.
    app.require_subcommand(1);
    app.set_version_flag("--version", "tarnwheel " TARNWHEEL_VERSION);

    // CLI11 keeps references to these members and writes them during app.parse, so the structs
    // must stay alive until then. Before the parse they hold their defaults.
    PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "Open the game in a window");
    playCmd->add_option("--data-dir", play.dataDir, "Folder for the save and analytics files");
    playCmd->add_option("--level", play.level, "Start straight in this level (1-15)")
        ->check(kLevels);
    playCmd->add_option("--mode", play.mode, "Game mode for --level; free alone starts free mode")
        ->check(kModes);
    playCmd->add_option("--platform", play.platform, "Publishing platform the host reports")
        ->check(kPlatforms);
    playCmd->add_flag("--fullscreen", play.fullscreen, "Start in fullscreen (F11 toggles)");
    playCmd->add_option("--host-reward", play.hostReward, "How the host answers rewarded videos")
        ->check(kHostRewards);
    playCmd->add_flag("--verbose", play.verbose, "Keep the engine log on (for developers)");
    playCmd
        ->add_option("--quality", play.quality,
                     "Graphics quality, kept for the next games (default: for the renderer)")
        ->check(kQualities);
    // Kept to ask later whether --seed was typed. The value cannot tell, since 0 is both the
    // default and a seed one may choose.
    auto* playSeed = playCmd->add_option("--seed", play.seed,
                                         "Seed of the game's random numbers (default: the clock)");

    RunOptions run;
    auto* runCmd = app.add_subcommand("run", "Run the game without a window at fixed steps");
    runCmd->add_flag("--headless", run.headless, "No window, no GL (required)")->required();
    runCmd->add_option("--level", run.level, "Start straight in this level (1-15)")->check(kLevels);
    runCmd->add_option("--mode", run.mode, "level or free")->check(kModes);
    runCmd->add_flag("--autopilot", run.autopilot, "Drive the level's route with the AI driver");
    // Kept so that --seconds can exclude it: a run ends either at a time or at the result, and
    // giving both is a usage error.
    auto* until =
        runCmd->add_flag("--until-result", run.untilResult, "Stop when the result screen opens");
    // Both checks must pass. PositiveNumber refuses 0, which leaves 0.0 free to mean that no limit
    // was given.
    runCmd->add_option("--seconds", run.seconds, "Stop after this many game seconds")
        ->check(kFiniteSeconds & CLI::PositiveNumber)
        ->excludes(until);
    runCmd->add_option("--seed", run.seed, "Seed of the game's random numbers");
    runCmd->add_option("--data-dir", run.dataDir, "Folder for the save and analytics files");
    runCmd->add_option("--platform", run.platform, "Publishing platform the host reports")
        ->check(kPlatforms);
    runCmd->add_option("--script", run.script, "Timed input events, one a line")
        ->check(CLI::ExistingFile);
    runCmd->add_option("--host-reward", run.hostReward, "How the host answers rewarded videos")
        ->check(kHostRewards);
    runCmd->add_flag("--verbose", run.verbose, "Keep the engine log on (for developers)");
    runCmd->add_option("--record", run.record, "Write the run's inputs to this replay file");

    ReplayOptions replay;
    auto* replayCmd = app.add_subcommand("replay", "Run a recorded run again from its inputs");
    replayCmd->add_option("FILE", replay.file, "Replay file (from run --record)")->required();
    replayCmd->add_flag("--headless", replay.headless, "No window, no GL: print the run's result");
    replayCmd->add_option("--speed", replay.speed, "Window playback speed, 0.25 to 4 (default 1)")
        ->check(CLI::Range(0.25, 4.0));
    replayCmd->add_option("--view", replay.view, "Window camera to start with")
        ->check(CLI::IsMember({"chase", "orbit", "cinematic"}));
    // Declared before --shot, which names it as a requirement: --shot without --shot-at is a parse
    // error, while the reverse is accepted.
    auto* shotAt = replayCmd
                       ->add_option("--shot-at", replay.shotAt,
                                    "Game seconds at which --shot is taken (default 0)")
                       ->check(kFiniteSeconds & CLI::NonNegativeNumber);
    replayCmd->add_option("--shot", replay.shot, "PNG of the window at --shot-at, then the end")
        ->needs(shotAt);
    replayCmd->add_option("--data-dir", replay.dataDir,
                          "Empty folder to play in (default: a temporary one)");

    // Both save subcommands bind this one string. They cannot get in each other's way, because
    // require_subcommand(1) lets one of them through at a time.
    std::string saveFile;
    auto* saveCmd = app.add_subcommand("save", "Read or write a save file");
    saveCmd->require_subcommand(1);
    auto* saveShow = saveCmd->add_subcommand("show", "Print a save file as JSON");
    saveShow->add_option("FILE", saveFile, "Save file")->required();
    auto* saveWrite = saveCmd->add_subcommand("write", "Write a save file from JSON on stdin");
    saveWrite->add_option("FILE", saveFile, "Save file")->required();

    ScreenshotOptions shot;
    auto* shotCmd = app.add_subcommand("screenshot", "Render a scene to a PNG file");
    shotCmd->add_option("--out", shot.out, "PNG file to write")->required();
    shotCmd->add_option("--scene", shot.scene, "Scene to render");
    shotCmd->add_option("--level", shot.level, "Level to render (1-15)")->check(kLevels);
    shotCmd->add_option("--seconds", shot.seconds, "Game seconds to play before the capture")
        ->check(kFiniteSeconds & CLI::NonNegativeNumber);
    shotCmd->add_option("--size", shot.size, "Image size")->check(kWindowSize);
    shotCmd->add_option("--data-dir", shot.dataDir, "Folder for the save and analytics files");
    shotCmd->add_flag("--autopilot", shot.autopilot,
                      "Let the autopilot drive the level until then");
    shotCmd->add_option("--script", shot.script, "Timed input events played before the capture")
        ->check(CLI::ExistingFile);
    shotCmd->add_option("--mode", shot.mode, "level or free")->check(kModes);
    shotCmd
        ->add_option("--quality", shot.quality,
                     "Graphics quality (default: the data folder's, else high)")
        ->check(kQualities);

    InspectOptions inspect;
    auto* inspectCmd =
        app.add_subcommand("inspect", "List a level's active scene objects as JSON lines");
    inspectCmd->add_option("--level", inspect.level, "Level to load (1-15)")
        ->check(kLevels)
        ->required();
    inspectCmd->add_option("--mode", inspect.mode, "level or free")->check(kModes);
    inspectCmd->add_option("--seconds", inspect.seconds, "Game seconds to play before listing")
        ->check(kFiniteSeconds & CLI::NonNegativeNumber);
    inspectCmd->add_option("--data-dir", inspect.dataDir,
                           "Folder for the save and analytics files");

    // CLI11 would call an unknown word a missing subcommand.
    const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
    // Reads argv[1], so it may run only once argc > 1 is known; the condition below tests that
    // first. Words starting with a dash are left to the parser, which knows --help and --version.
    const auto named = [&](const CLI::App* sub) { return sub->check_name(argv[1]); };
    if (argc > 1 && argv[1][0] != '-' &&
        std::none_of(subcommands.begin(), subcommands.end(), named)) {
        err << "tarnwheel: unknown subcommand '" << argv[1] << "' (see tarnwheel --help)\n";
        return kExitBadUsage;
    }
    try {
        // CLI11's help and version requests derive from ParseError as well, so their handlers must
        // stand before the general one, or they would be caught there.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // --help on a subcommand arrives here too, addressed to that subcommand.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e, out, err);
            return kExitOk;
        }
        err << "tarnwheel: " << e.what() << " (see tarnwheel --help)\n";
        return kExitBadUsage;
    }

    if (playCmd->parsed()) {
        PlayCommand options;
        // Rewards vary from game to game; --seed repeats one.
        const std::uint64_t seed = playSeed->count() > 0 ? play.seed : clockSeed();
        options.setup = gameSetup(play.dataDir, play.level, play.mode, play.platform, seed);
        options.setup.hostReward = play.hostReward;
        options.setup.verbose = play.verbose;
        if (play.verbose) {
            // Prints the seed in use, so that a game seeded from the clock can be repeated with
            // --seed.
            err << "tarnwheel: play: seed " << seed << '\n';
        }
        options.fullscreen = play.fullscreen;
        options.quality = render::qualityFromName(play.quality);
        return runPlay(options, err);
    }
    if (runCmd->parsed()) {
        HeadlessOptions headless;
        headless.setup = gameSetup(run.dataDir, run.level, run.mode, run.platform, run.seed);
        headless.setup.hostReward = run.hostReward;
        headless.setup.verbose = run.verbose;
        headless.autopilot = run.autopilot;
        // Passing on the 0.0 of an absent --seconds would set a limit that the first step already
        // exceeds, and the run would end there.
        if (run.seconds > 0.0) {
            headless.seconds = run.seconds;
        }
        headless.scriptFile = run.script;
        headless.recordFile = run.record;
        return runHeadless(headless, gameHooks(), out, err);
    }
    if (replayCmd->parsed()) {
        ReplayLoad load = loadReplay(replay.file);
        // Refers into load, so whatever is needed from the header must be read before load.replay
        // is moved out further down.
        const ReplayHeader& header = load.replay.header;
        // Compared only after a good load, so that the message of a failed one is not replaced.
        // The strings must be equal: a replay holds inputs, not positions, and needs the same
        // simulation to lead to the same end.
        if (load.error.empty() && header.version != TARNWHEEL_VERSION) {
            load.error = "recorded by tarnwheel " + header.version + ", not by this tarnwheel " +
                         TARNWHEEL_VERSION + ", whose simulation may differ";
        }
        if (!load.error.empty()) {
            err << "tarnwheel: " << replay.file << ": " << load.error << '\n';
            return kExitFailure;
        }
        // Without --data-dir the replay plays in a folder of its own, so that what the run
        // pays never reaches the player's save.
        std::optional<PlayFolder> own;
        if (replay.dataDir.empty()) {
            // Lives in the scope around both kinds of playback, so the folder outlasts the run and
            // is removed on return, after a failure too.
            own.emplace();
            // gameSetup takes an empty path as no folder given, so going on here would play in the
            // default data folder, which the temporary one is there to avoid.
            if (own->path().empty()) {
                err << "tarnwheel: no temporary folder for the replay to play in\n";
                return kExitFailure;
            }
        }
        HeadlessOptions headless;
        headless.setup =
            gameSetup(own ? own->path().string() : replay.dataDir, header.level,
                      header.freeMode ? "free" : "level", header.platform, header.seed);
        headless.setup.hostReward = header.hostReward;
        if (!replay.headless) {
            // A window recording can be played either way, but a headless one has no window
            // playback.
            if (!header.window) {
                err << "tarnwheel: " << replay.file
                    << ": a headless run's replay plays with --headless\n";
                return kExitFailure;
            }
            ReplayWindowCommand command;
            command.setup = headless.setup;
            command.replay = std::move(load.replay);
            command.speed = replay.speed;
            command.view = replay.view == "orbit"       ? ViewMode::Orbit
                           : replay.view == "cinematic" ? ViewMode::Cinematic
                                                        : ViewMode::Chase;
            command.shot = replay.shot;
            command.shotAt = replay.shotAt;
            return runReplayWindow(command, err);
        }
        headless.autopilot = header.autopilot;
        // runHeadless records 0.0 for a run without --seconds, so 0.0 has to leave the limit unset
        // here as well.
        if (header.seconds > 0.0) {
            headless.seconds = header.seconds;
        }
        headless.replay = std::move(load.replay);
        return runHeadless(headless, gameHooks(), out, err);
    }
    if (saveShow->parsed() || saveWrite->parsed()) {
        // Only write reads standard input; show prints to `out`.
        const auto status =
            saveShow->parsed() ? showSaveFile(saveFile, out) : writeSaveFile(saveFile, std::cin);
        if (!status.ok()) {
            err << "tarnwheel: " << status.error() << '\n';
            return kExitFailure;
        }
        return kExitOk;
    }
    if (inspectCmd->parsed()) {
        SceneListCommand command;
        // The seed is fixed at 1, so repeated listings start from the same random numbers.
        command.setup = gameSetup(inspect.dataDir, inspect.level, inspect.mode, "", 1);
        command.seconds = inspect.seconds;
        return runInspect(command, out, err);
    }
    if (shotCmd->parsed()) {
        ScreenshotCommand command;
        // Seeded like inspect, so that captures with the same options start alike.
        command.setup = gameSetup(shot.dataDir, shot.level, shot.mode, "", 1);
        command.scene = shot.scene;
        command.seconds = shot.seconds;
        command.size = shot.size;
        command.out = shot.out;
        command.autopilot = shot.autopilot;
        command.scriptFile = shot.script;
        command.quality = render::qualityFromName(shot.quality);
        return runScreenshot(command, out, err);
    }
    // A subcommand declared above without a branch of its own would end here as bad usage.
    return kExitBadUsage;
}

} // namespace tw::app
