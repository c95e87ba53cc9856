#pragma once

namespace tw {

// Makes the physics components known to scene loading; call once at start-up.
void registerPhysicsTypes();

} // namespace tw
