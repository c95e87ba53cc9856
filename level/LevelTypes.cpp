/*
 * Registers the level runtime's component types in a single call. A new component needs its header
 * included here and its name in the list below before scene data can use it.
 */
#include "level/LevelTypes.h"

#include "engine/core/TypeInfo.h"
#include "level/Autopilot.h"
#include "level/ButtonClicks.h"
#include "level/CheckPoint.h"
#include "level/CheckPointController.h"
#include "level/CreateCheckPoint.h"
#include "level/DriveInfo.h"
#include "level/FinishLineController.h"
#include "level/GameOver.h"
#include "level/GameOverMenuManager.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "level/Loading.h"
#include "level/NitroBoost.h"
#include "level/PauseKey.h"
#include "level/PauseMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "level/VehicleRescue.h"

namespace tw::level {

// The list is alphabetical. FinishPointMechanism and RouteAnchor have no include of their own
// name; they come in through the other headers, so removing an include that looks unneeded can
// break this call.
void registerLevelTypes() {
    registerTypes<Autopilot, ButtonClicks, CheckPoint, CheckPointController, CreateCheckPoint,
                  DriveInfo, FinishLineController, FinishPointMechanism, GameOver,
                  GameOverMenuManager, HudMenuManager, Level, LevelRoute, LevelTerrain,
                  LevelsManager, Loading, NitroBoost, PauseKey, PauseMenuManager,
                  PlayerVehicleManager, ReadyToGO, RouteAnchor, Timer, VehicleRescue>();
}

} // namespace tw::level
