/*
 * Registers the four core component types in one call, named as template arguments.
 */
#include "core/CoreTypes.h"

#include "core/DefaultData.h"
#include "core/PlayerDataController.h"

namespace tw {

void registerCoreTypes() {
    registerTypes<PlayerDataController, PlayerData, DataContainerCar,
                  PlayerEnvironmentDefaultData>();
}

} // namespace tw
