#pragma once

namespace tw::level {

// Makes the level runtime's components known to the scene loader.
void registerLevelTypes();

} // namespace tw::level
