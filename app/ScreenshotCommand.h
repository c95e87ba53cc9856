#pragma once

#include "app/GameStart.h"
#include "engine/render/RenderQuality.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace tw::app {

// `tarnwheel screenshot`: the game started as `run` would start it, with the level's start
// button pressed (or the named scene), played for some game seconds at fixed steps, and one
// frame of it written as a PNG.
struct ScreenshotCommand {
    GameSetup setup;
    std::string scene; // empty: the game's first scene
    double seconds = 0.0;
    std::string size = "1280x720"; // WxH in pixels
    std::filesystem::path out;
    // The autopilot drives the level until the capture (a view of a mission on its route).
    bool autopilot = false;
    // Input script played before the picture (menus opened, buttons pressed); empty for none.
    std::string scriptFile;
    // --quality for this picture; otherwise the data folder's settings, else high.
    std::optional<render::QualityPreset> quality;
};

// Exit code of the command; failures are one line on `err`.
int runScreenshot(const ScreenshotCommand& command, std::ostream& out, std::ostream& err);

} // namespace tw::app
