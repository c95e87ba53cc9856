/*
 * Calls each module's registration function behind a process-wide once flag, so several engines
 * can be made in one process without registering twice.
 */
#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/KitTypes.h"
#include "level/LevelTypes.h"
#include "menus/MenuTypes.h"
#include "services/ServicesTypes.h"
#include "world/WorldTypes.h"

#include <mutex>

namespace tw::app {

void registerGameTypes() {
    static std::once_flag once;
    // A second caller on another thread waits until the first has finished, so no one returns to
    // half-registered types.
    std::call_once(once, [] {
        ui::registerUiTypes();
        audio::registerAudioTypes();
        render::registerRenderTypes();
        registerPhysicsTypes();
        kits::registerKitTypes();
        registerCoreTypes();
        registerServicesTypes();
        menus::registerMenuTypes();
        level::registerLevelTypes();
        world::registerWorldTypes();
    });
}

} // namespace tw::app
