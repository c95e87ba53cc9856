#pragma once

#include "engine/input/InputDevices.h"
#include "engine/render/SceneRenderer.h"

#include <cstdint>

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

private:
    void reportSize();

    Engine& engine_;
    Window& window_;
    render::SceneRenderer& renderer_;
    input::InputDevices devices_;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t frames_ = 0;
    bool closed_ = false;
};

} // namespace tw::window
