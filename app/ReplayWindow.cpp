/*
 * Opens a window, starts a game from the replay's setup and start files, and plays the recorded
 * frames in it under the viewer's control. On each pass of the loop the frame runner reads the
 * viewer's keys, asks the playback clock how many frames are due, feeds and runs them, and then
 * places the camera. The viewer's keys and camera stay apart from the run, so that its end can be
 * compared with the recorded hash. A start-up step that fails ends the command with a message,
 * except for the sound.
 */
#include "app/ReplayWindow.h"

#include "app/Cli.h"
#include "app/HeadlessRun.h"
#include "app/ReplayView.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/window/GameLoop.h"
#include "engine/window/Window.h"
#include "kits/vehicle/CarController.h"
#include "level/PlayerVehicleManager.h"

#include <ostream>
#include <span>
#include <string>

namespace tw::app {

namespace {

constexpr float kOrbitDegreesPerSecond = 20.0f;

// The viewer's camera: an object of its own, drawn over the run's cameras and never part of
// the run (the state hash leaves it out).
class Viewer {
public:
    Viewer(Engine& engine, ViewMode mode) : engine_(engine), mode_(mode) {}

    SceneObject* object() const { return object_.get(); }

    void nextMode() {
        mode_ = static_cast<ViewMode>((static_cast<int>(mode_) + 1) % kViewModeCount);
    }

    // After the frames of a window pass, `seconds` of real time after the last.
    void place(double seconds) {
        // A scene load takes the camera with it.
        if (object_.get() == nullptr) {
            // The mode and the orbit angle live in the viewer, not in this object, so they carry
            // over when a new one has to be made.
            SceneObject& made = engine_.createObject("ReplayViewer");
            Camera& camera = made.addComponent<Camera>();
            camera.depth = 100.0f;
            camera.farClipPlane = 3000.0f;
            camera_ = camera;
            object_ = made;
        }
        const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
        const kits::CarController* vehicle =
            vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
        // Without a vehicle (the menus) the run's own cameras show it.
        object_->setActive(vehicle != nullptr);
        if (vehicle == nullptr) {
            return;
        }
        const Vec3 at = vehicle->transform().position();
        const Vec3 forward = vehicle->transform().forward();
        // The angle grows in the other modes too, so orbit resumes further round. At real-time
        // speed a full turn takes 18 s; a paused replay passes 0 and holds it.
        orbitDegrees_ += static_cast<float>(seconds) * kOrbitDegreesPerSecond;
        const View view = mode_ == ViewMode::Chase   ? chaseView(at, forward)
                          : mode_ == ViewMode::Orbit ? orbitView(at, orbitDegrees_)
                                                     : spots_.view(at, forward);
        if (Camera* camera = camera_.get()) {
            camera->fieldOfView = mode_ == ViewMode::Cinematic ? 40.0f : 60.0f;
        }
        object_->transform().setPosition(view.eye);
        object_->transform().setRotation(lookRotation(view.target - view.eye));
    }

private:
    Engine& engine_;
    Handle<SceneObject> object_;
    Handle<Camera> camera_;
    ViewMode mode_;
    float orbitDegrees_ = 0.0f;
    CinematicSpots spots_;
};

} // namespace

int runReplayWindow(const ReplayWindowCommand& command, std::ostream& err) {
    window::WindowOptions windowOptions;
    windowOptions.onScreen = true;
    windowOptions.title = "Tarnwheel: replay";
    std::string error;
    auto window = window::Window::open(windowOptions, error);
    if (window == nullptr) {
        err << "tarnwheel: replay: " << error << '\n';
        return kExitFailure;
    }
    render::SceneRenderer renderer;
    if (!renderer.init(error)) {
        err << "tarnwheel: replay: " << error << '\n';
        return kExitFailure;
    }
    auto engine = makeGameEngine(command.setup, true, error);
    if (engine == nullptr) {
        err << "tarnwheel: replay: " << error << '\n';
        return kExitFailure;
    }
    const Replay& replay = command.replay;
    // Planted before startGame, so that the game starts on the files the recorded run found.
    if (const std::string planted = plantStartFiles(engine->dataFolder(), replay.header.startFiles);
        !planted.empty()) {
        err << "tarnwheel: replay: " << planted << '\n';
        return kExitFailure;
    }
    auto& audio = engine->part<audio::AudioSystem>();
    if (!audio.openDevice() || audio.silentFallback()) {
        err << "tarnwheel: replay: no sound output found; the replay runs silent\n";
    }
    if (const Status started = startGame(*engine, command.setup); !started) {
        err << "tarnwheel: replay: " << started.message() << '\n';
        return kExitFailure;
    }
    ReplayFeeder feeder(replay);
    PlaybackClock clock(command.speed);
    Viewer viewer(*engine, command.view);
    bool shotTaken = false;
    // The window's keys go here through setInputTarget, while the feeder gives the engine the
    // recorded input; mixing the two could change the run.
    Input keys;
    bool ended = false;
    window::GameLoop loop(*engine, *window, renderer);
    loop.setInputTarget(&keys);
    loop.setFrameRunner([&](double seconds) {
        if (keys.keyDown("space") || keys.keyDown("p")) {
            clock.togglePause();
        }
        for (const auto& [key, speed] : {std::pair{"1", 1.0}, {"2", 2.0}, {"4", 4.0}}) {
            if (keys.keyDown(key)) {
                clock.setSpeed(speed);
            }
        }
        // From any speed but a quarter this goes to slow motion, and from there to real time:
        // pressed twice at speed 4 it ends at 1, not 4.
        if (keys.keyDown("s")) {
            clock.setSpeed(clock.speed() == 0.25 ? 1.0 : 0.25);
        }
        if (keys.keyDown("c")) {
            viewer.nextMode();
        }
        if (keys.keyDown("escape")) {
            engine->quit();
        }
        keys.endFrame();
        // Read once before the frames run, since it numbers them: with 100 played and two due,
        // frames 100 and 101 run with the lengths at those indices. Reading the count again inside
        // the loop would add the progress twice.
        const auto played = static_cast<std::size_t>(engine->time().frameCount());
        const std::span<const std::uint16_t> lengths(replay.frameMillis);
        // The offset is held to the list's size, as a subspan past the end is undefined. Once all
        // frames are played the span is empty and nothing is due, but the camera can still move.
        const int due = clock.due(seconds, lengths.subspan(std::min(played, lengths.size())));
        for (int i = 0; i < due; ++i) {
            feeder.before(*engine, static_cast<std::int64_t>(played) + i);
            engine->frame(static_cast<float>(lengths[played + static_cast<std::size_t>(i)]) /
                          1000.0f);
        }
        // Compared once, right after the last recorded frame; the flag keeps later passes from
        // reporting again.
        if (!ended && engine->time().frameCount() >= lengths.size()) {
            ended = true;
            const bool same = stateHash(*engine, viewer.object()) == replay.finalHash;
            err << (same ? "tarnwheel: replay: the run ended as it was recorded\n"
                         : "tarnwheel: replay: the run ended otherwise than it was recorded\n");
        }
        viewer.place(clock.paused() ? 0.0 : seconds * clock.speed());
        // Quitting waits for the pass after the capture request, so that the pass that made it can
        // still finish.
        if (shotTaken) {
            engine->quit();
        } else if (!command.shot.empty() && (ended || engine->time().time() >= command.shotAt)) {
            engine->part<ScreenCapture>().capture(command.shot, 1);
            shotTaken = true;
        }
    });
    err << "tarnwheel: replay: space pauses, S slow motion, 1, 2 and 4 the speed, C the camera, "
           "Escape ends\n";
    loop.run();
    // A run that ended otherwise is reported in the message only; the exit code does not show it.
    return kExitOk;
}

} // namespace tw::app
