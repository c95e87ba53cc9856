#include "world/WorldTypes.h"

#include "engine/core/TypeInfo.h"
#include "world/GoodsBehaviourController.h"
#include "world/MissionStatementController.h"
#include "world/PassengersSitting.h"
#include "world/PickPassengers.h"
#include "world/PickPeople.h"

#include <mutex>

namespace tw::world {

void registerWorldTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerTypes<GoodsBehaviourController, MissionStatementController, PassengersSitting,
                      PickPassengers, PickPeople>();
    });
}

} // namespace tw::world
