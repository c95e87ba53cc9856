#pragma once

namespace tw::kits {

// Makes the vehicle kit's components known to the scene loader.
void registerVehicleKitTypes();

} // namespace tw::kits
