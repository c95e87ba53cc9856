#pragma once

#include "app/GameStart.h"
#include "engine/render/RenderQuality.h"

#include <iosfwd>
#include <optional>

namespace tw::app {

struct PlayCommand {
    GameSetup setup;
    bool fullscreen = false;
    // --quality: used and kept in the settings file; otherwise the file's, else the renderer's.
    std::optional<render::QualityPreset> quality;
};

// Opens the game's window and plays until it is closed or the game quits.
int runPlay(const PlayCommand& options, std::ostream& err);

} // namespace tw::app
