#pragma once

namespace tw {

// Makes the game-state components known to the scene loader.
void registerCoreTypes();

} // namespace tw
