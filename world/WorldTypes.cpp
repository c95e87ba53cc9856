/*
 * Passes the world's component classes to the engine's type registration, guarded so that the work
 * is done a single time however often it is requested. A new component needs its header included
 * here and its class named in one of the lists. One header may supply several classes, as
 * SelfDeactivator.h does with SelfDeactivator and SelfDecativator.
 */
#include "world/WorldTypes.h"

#include "engine/core/TypeInfo.h"
#include "world/BlinkText.h"
#include "world/CarMoveScript.h"
#include "world/CoinCollector.h"
#include "world/CustomSkidMarks.h"
#include "world/ExplosionController.h"
#include "world/GoodsBehaviourController.h"
#include "world/Headlights.h"
#include "world/Helper.h"
#include "world/HoodCameraManager.h"
#include "world/Hurdles.h"
#include "world/IndicatorController.h"
#include "world/LayerCullingScript.h"
#include "world/LevelLook.h"
#include "world/LevelScenery.h"
#include "world/LightsController.h"
#include "world/LossTriggers.h"
#include "world/Missiles.h"
#include "world/MissionStatementController.h"
#include "world/ObjectPool.h"
#include "world/OpenGate.h"
#include "world/PassengersSitting.h"
#include "world/PickPassengers.h"
#include "world/PickPeople.h"
#include "world/Rotator.h"
#include "world/ScreenShotTaker.h"
#include "world/SelfDeactivator.h"
#include "world/SmokeIntanition.h"
#include "world/SnowController.h"
#include "world/TimedCall.h"
#include "world/VehicleSwitcher.h"
#include "world/WaterWheel.h"
#include "world/plat.h"

#include <mutex>

namespace tw::world {

void registerWorldTypes() {
    static std::once_flag once;
    // Callers on other threads wait here until the running registration has finished, so on return
    // the types are registered for everyone. If the registration throws, the flag stays unset and
    // the next call tries again.
    std::call_once(once, [] {
        // Missions, hazards and the pieces they use.
        registerTypes<CrateController, EnemySelfCreater, ExplosionController,
                      GoodsBehaviourController, HurdleCreator, HurdleExploder, MineExplosion,
                      MissileCreator, MissileExploder, MissileShoot, MissionStatementController,
                      ObjectPool, PassengersSitting, PickPassengers, PickPeople, SoliderCollider,
                      StartHider, WaterCollider>();
        // Vehicle add-ons and general scene behaviours; the split into two lists is only for
        // reading, as both run in the same guarded call.
        registerTypes<BlinkImage, BlinkText, CarMoveScript, CoinCollector, CustomSkidMarks,
                      Headlights, Helper, HoodCameraManager, IndicatorController,
                      LayerCullingScript, LevelLook, LevelScenery, LightsController, OpenGate,
                      Rotator, ScreenShotTaker, SelfDeactivator, SelfDecativator, SmokeIntanition,
                      SnowController, TimedCall, VehicleSwitcher, WaterWheel, plat>();
    });
}

} // namespace tw::world
