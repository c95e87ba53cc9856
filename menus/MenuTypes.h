#pragma once

namespace tw::menus {

// Makes the menu scene's components known to the scene loader.
void registerMenuTypes();

} // namespace tw::menus
