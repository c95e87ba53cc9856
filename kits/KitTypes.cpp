/*
 * Registers the vehicle kit's types through their own function, then the three components named
 * here.
 */
#include "kits/KitTypes.h"

#include "kits/computercar/ComputerCar.h"
#include "kits/follow/Follow.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/VehicleKitTypes.h"

namespace tw::kits {

void registerKitTypes() {
    registerVehicleKitTypes();
    registerTypes<ComputerCar, Follow, MiniMap>();
}

} // namespace tw::kits
