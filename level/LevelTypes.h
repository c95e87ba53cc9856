#pragma once

namespace tw::level {

// Makes the level runtime's components known to the scene loader.
void registerLevelTypes();

// Makes every class the game's scenes use known, once per process: the engine's parts, the kit,
// the save controller, the services and the level runtime.
void registerGameTypes();

} // namespace tw::level
