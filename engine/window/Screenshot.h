#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tw {
class Engine;
}

namespace tw::window {

struct ScreenshotJob {
    std::string scene; // a name from the scene list; empty keeps the scene already loaded
    int width = 1280;
    int height = 720;
    double seconds = 0.0; // game time played before the picture, in fixed 1/50 s frames
    std::filesystem::path out;
    // Runs before every frame played (an input script feeding its events); false stops with
    // `error` set.
    std::function<bool(std::string& error)> beforeFrame;
};

// Loads the scene into `engine` (if named), plays it for the job's seconds exactly as a
// headless run would, then renders one frame with its UI at the job's size into a PNG. Needs a
// display, or none at all: without an X or Wayland display SDL's off-screen driver is used.
bool takeScreenshot(Engine& engine, const ScreenshotJob& job, std::string& error);

} // namespace tw::window
