/*
 * Registers the kit's six component types in one call, which has to come before loading a scene
 * that uses any of them.
 */
#include "kits/vehicle/VehicleKitTypes.h"

#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "kits/vehicle/TouchButtons.h"
#include "kits/vehicle/Trailer.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace tw::kits {

void registerVehicleKitTypes() {
    registerTypes<AIDriver, CarController, DrivingCamera, TouchButtons, Trailer,
                  WaypointsContainer>();
}

} // namespace tw::kits
