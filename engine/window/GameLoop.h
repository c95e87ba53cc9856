#pragma once

#include "engine/input/InputDevices.h"
#include "engine/render/SceneRenderer.h"

#include <cstdint>
#include <functional>

namespace tw {
class Engine;
}

namespace tw::window {

class Window;

// The desktop game's real-time loop: each pass feeds the window's events to the window and the
// input devices, runs one engine frame of the real time since the last pass (the engine runs
// the physics steps it owes), draws it with its UI, writes requested screenshots and shows it.
class GameLoop {
public:
    GameLoop(Engine& engine, Window& window, render::SceneRenderer& renderer);

    // One pass; false once the window was closed or the game asked to quit.
    bool runOnce();
    // Passes until then.
    void run();

    std::uint64_t frames() const { return frames_; }

    // Runs the engine frame of each pass in place of `Engine::frame(seconds)` (a recording
    // notes the frame's length and input first).
    void setFrameRunner(std::function<void(double seconds)> runner) { runner_ = std::move(runner); }
    // Feeds the devices to `input` instead of the engine's (a replay's viewer keys); null
    // gives them back to the engine.
    void setInputTarget(Input* input) { inputTarget_ = input; }

private:
    void reportSize();

    Engine& engine_;
    Window& window_;
    render::SceneRenderer& renderer_;
    input::InputDevices devices_;
    std::function<void(double)> runner_;
    Input* inputTarget_ = nullptr;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t frames_ = 0;
    bool closed_ = false;
};

} // namespace tw::window
