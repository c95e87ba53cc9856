#include "level/LevelTypes.h"

#include "core/CoreTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/KitTypes.h"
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
#include "level/PauseKey.h"
#include "level/PauseMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "level/VehicleRescue.h"
#include "menus/MenuTypes.h"
#include "services/ServicesTypes.h"

#include <mutex>

namespace tw::level {

void registerLevelTypes() {
    registerTypes<Autopilot, ButtonClicks, CheckPoint, CheckPointController, CreateCheckPoint,
                  DriveInfo, FinishLineController, FinishPointMechanism, GameOver,
                  GameOverMenuManager, HudMenuManager, Level, LevelRoute, LevelTerrain,
                  LevelsManager, Loading, PauseKey, PauseMenuManager, PlayerVehicleManager,
                  ReadyToGO, RouteAnchor, Timer, VehicleRescue>();
}

void registerGameTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ui::registerUiTypes();
        audio::registerAudioTypes();
        render::registerRenderTypes();
        registerPhysicsTypes();
        kits::registerKitTypes();
        registerCoreTypes();
        registerServicesTypes();
        registerLevelTypes();
        menus::registerMenuTypes();
    });
}

} // namespace tw::level
