#pragma once

namespace tw::kits {

// Makes every kit component known to the scene loader.
void registerKitTypes();

} // namespace tw::kits
