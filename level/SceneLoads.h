#pragma once

namespace tw {
class Engine;
}

namespace tw::level {

// Asks for the level scene of the saved environment (1, 2 or 3); any other environment, or no
// save controller, loads nothing. The level number decides which level the scene plays.
void loadLevelScene(Engine& engine);

// The volume to come back to after a pause: 1 when the record says sound is on.
void restoreVolume(Engine& engine);

} // namespace tw::level
