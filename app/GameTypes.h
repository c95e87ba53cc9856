#pragma once

namespace tw::app {

// Makes every class the game's scenes use known, once per process: the engine's parts, the kits,
// the save controller, the services, the menus, the level runtime and the world. The one place
// that knows every game folder.
void registerGameTypes();

} // namespace tw::app
