#pragma once

namespace tw::world {

// Makes the world's components (missions, hazards, pick-ups, vehicle add-ons and scene
// behaviours) known to the scene loader, once per process.
void registerWorldTypes();

} // namespace tw::world
