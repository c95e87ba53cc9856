/*
 * Settles everything a window::ScreenshotJob needs, then hands engine and job to takeScreenshot
 * for the picture. The size is parsed before an engine is made, so a bad one costs nothing and is
 * the one failure that returns kExitBadUsage. After that come quality, game start, scene choice,
 * start press and input script, each working on the same engine. The job's callback refers to
 * locals of runScreenshot, so the job must not outlive the call.
 */
#include "app/ScreenshotCommand.h"

#include "app/Cli.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/DataFolder.h"
#include "engine/window/Screenshot.h"
#include "level/LevelRun.h"
#include "menus/GraphicsSettingsFile.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace tw::app {

namespace {

// "WxH" with both sides from 1 to 16384; anything else is bad usage.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars stops at the first character that is no digit, so the end pointers matter as much
    // as the error codes: "1280x720px" parses 720 but stops short of the end and is refused. A
    // minus sign does parse, and is left to the range check.
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, end, height);
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
           width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

} // namespace

int runScreenshot(const ScreenshotCommand& command, std::ostream& out, std::ostream& err) {
    // ScriptPlayer keeps a reference to the hooks, so they sit in a local that outlasts the
    // player.
    const GameHooks hooks = gameHooks();
    window::ScreenshotJob job;
    if (!parseSize(command.size, job.width, job.height)) {
        err << "tarnwheel: screenshot: size " << command.size
            << " must be WxH with sides of 1 to 16384 pixels\n";
        return kExitBadUsage;
    }
    std::string error;
    const auto engine = makeGameEngine(command.setup, false, error);
    if (engine == nullptr) {
        err << "tarnwheel: screenshot: " << error << '\n';
        return kExitFailure;
    }
    menus::applyGraphicsSettings(*engine, command.quality, render::QualityPreset::High);
    const Status started = startGame(*engine, command.setup);
    // A named scene may still render when the game's own first scene does not start, but not in
    // a data folder another game is using.
    if (!started && (command.scene.empty() || !engine->part<DataFolderLock>().refusal().empty())) {
        err << "tarnwheel: screenshot: " << started.message() << '\n';
        return kExitFailure;
    }
    // A named scene that is already active leaves job.scene empty, so it still gets the start
    // press or autopilot below. After a failed start the name is always passed on.
    if (!command.scene.empty() && (!started || command.scene != engine->scenes().activeName())) {
        job.scene = command.scene;
    }
    if (job.scene.empty()) {
        // As in a headless run, the level is played, not left waiting at its mission panel.
        if (command.autopilot) {
            level::enableAutopilot(*engine);
        } else {
            level::pressStart(*engine);
        }
    }
    job.seconds = command.seconds;
    job.out = command.out;
    // Declared outside the branch because the callback captures it by reference and is still
    // needed during takeScreenshot.
    std::optional<ScriptPlayer> player;
    if (!command.scriptFile.empty()) {
        auto parsed = loadInputScript(command.scriptFile);
        if (!parsed.error.empty()) {
            err << "tarnwheel: screenshot: " << command.scriptFile << ": " << parsed.error << '\n';
            return kExitFailure;
        }
        player.emplace(*engine, std::move(parsed.script), hooks);
        // The file name goes in front of the player's own "line N: ..." text, so a message leads
        // back to the script; an empty problem means the frame may go on.
        job.beforeFrame = [&](std::string& problem) {
            problem = player->playDue();
            if (!problem.empty()) {
                problem = command.scriptFile + ": " + problem;
            }
            return problem.empty();
        };
    }
    if (!window::takeScreenshot(*engine, job, error)) {
        err << "tarnwheel: screenshot: " << error << '\n';
        return kExitFailure;
    }
    out << "wrote " << command.out.string() << " (" << job.width << "x" << job.height << ")\n";
    return kExitOk;
}

} // namespace tw::app
