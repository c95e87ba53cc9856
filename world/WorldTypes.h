#pragma once

namespace tw::world {

// Makes the world's components (missions and hazards) known to the scene loader, once per
// process.
void registerWorldTypes();

} // namespace tw::world
