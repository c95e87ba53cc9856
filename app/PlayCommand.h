#pragma once

#include "app/GameStart.h"

#include <iosfwd>

namespace tw::app {

struct PlayCommand {
    GameSetup setup;
    bool fullscreen = false;
};

// Opens the game's window and plays until it is closed or the game quits.
int runPlay(const PlayCommand& options, std::ostream& err);

} // namespace tw::app
