#pragma once

#include "app/GameStart.h"

#include <iosfwd>

namespace tw::app {

// `tarnwheel inspect`: the level scene started as `run` would start it (start button pressed),
// played headless for some game seconds at fixed steps, then every active scene object printed
// as one JSON object a line: path, tag, layer, world position and component class names.
struct SceneListCommand {
    GameSetup setup;
    double seconds = 0.0;
};

// Exit code of the command; failures are one line on `err`.
int runInspect(const SceneListCommand& command, std::ostream& out, std::ostream& err);

} // namespace tw::app
