#pragma once

namespace tw {

// Makes the services' component classes known to the scene loader.
void registerServicesTypes();

} // namespace tw
