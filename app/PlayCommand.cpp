/*
 * Runs the game in a window until its loop ends, reporting problems on `err` and returning an exit
 * code. Window, renderer, engine, graphics settings and sound come up in that order, then the game
 * starts and the loop hands its frames to a recorder. A failure to open, build or start ends the
 * run; missing sound or a replay that cannot be kept only gives a message.
 */
#include "app/PlayCommand.h"

#include "app/Cli.h"
#include "app/WindowRecording.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/GlApi.h"
#include "engine/render/SceneRenderer.h"
#include "engine/window/GameLoop.h"
#include "engine/window/Window.h"
#include "menus/GraphicsSettingsFile.h"

#include <ostream>
#include <string>

namespace tw::app {

int runPlay(const PlayCommand& options, std::ostream& err) {
    window::WindowOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.onScreen = true;
    std::string error;
    auto window = window::Window::open(windowOptions, error);
    if (window == nullptr) {
        err << "tarnwheel: play: " << error << '\n';
        return kExitFailure;
    }
    render::SceneRenderer renderer;
    if (!renderer.init(error)) {
        err << "tarnwheel: play: " << error << '\n';
        return kExitFailure;
    }
    auto engine = makeGameEngine(options.setup, true, error);
    if (engine == nullptr) {
        err << "tarnwheel: play: " << error << '\n';
        return kExitFailure;
    }
    // GetString needs a current GL context and loaded functions, so it has to follow the window
    // and the renderer. It can return null, hence the empty string below.
    const auto* glRenderer = reinterpret_cast<const char*>(render::gl.GetString(GL_RENDERER));
    menus::applyGraphicsSettings(*engine, options.quality,
                                 render::defaultQuality(glRenderer != nullptr ? glRenderer : ""));
    if (options.quality.has_value()) {
        menus::saveGraphicsSettings(*engine);
    }
    // Sound only in the window: headless runs and tests stay silent.
    auto& audio = engine->part<audio::AudioSystem>();
    if (!audio.openDevice() || audio.silentFallback()) {
        err << "tarnwheel: play: no sound output found; the game runs silent\n";
    }
    // Built before the game starts but told of the start only once that succeeded; a failed start
    // returns before any replay is kept.
    WindowRecording recording(*engine, options.setup, gameHooks());
    if (const Status started = startGame(*engine, options.setup); !started) {
        err << "tarnwheel: play: " << started.message() << '\n';
        return kExitFailure;
    }
    recording.started();
    window::GameLoop loop(*engine, *window, renderer);
    loop.setFrameRunner([&recording](double seconds) { recording.frame(seconds); });
    loop.run();
    // Every run can be watched again; the save never depends on the replays.
    if (const std::string kept = keepReplay(engine->dataFolder() / "replays", recording.finish());
        !kept.empty()) {
        err << "tarnwheel: play: the run's replay was not kept: " << kept << '\n';
    }
    return kExitOk;
}

} // namespace tw::app
