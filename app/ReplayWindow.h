#pragma once

#include "app/GameStart.h"
#include "app/Replay.h"
#include "app/ReplayView.h"

#include <filesystem>
#include <iosfwd>

namespace tw::app {

struct ReplayWindowCommand {
    GameSetup setup; // from the replay's header, on a data folder of the replay's own
    Replay replay;   // recorded in a window
    double speed = 1.0;
    ViewMode view = ViewMode::Chase;
    // Writes the window's picture to `shot` once the run's game time reaches `shotAt` (or its
    // recorded frames end), then ends.
    std::filesystem::path shot;
    double shotAt = 0.0;
};

// Shows a window's recorded run again, frame for frame, from a camera of the viewer's: chase,
// orbit or cinematic (C), paused (space or P), slow motion (S), real time, ×2 or ×4 (1, 2, 4);
// Escape or closing the window ends it. Says in one line whether it ended as recorded.
int runReplayWindow(const ReplayWindowCommand& command, std::ostream& err);

} // namespace tw::app
