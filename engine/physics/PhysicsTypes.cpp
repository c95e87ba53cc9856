/*
 * Registers the eight physics component types, from rigid bodies and colliders to wheels and the
 * character controller, in a single call.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/WheelCollider.h"

namespace tw {

void registerPhysicsTypes() {
    registerTypes<Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
                  TerrainCollider, WheelCollider, CharacterController>();
}

} // namespace tw
