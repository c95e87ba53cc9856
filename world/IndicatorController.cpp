/*
 * Hides its object once at start if the saved mode is kHiddenMode; without save data the object is
 * left as it is.
 */
#include "world/IndicatorController.h"

#include "core/PlayerDataController.h"

namespace tw {

void IndicatorController::describe(TypeBuilder<IndicatorController>&) {}

void IndicatorController::start() {
    if (const PlayerDataController* save = PlayerDataController::Instance.get();
        save != nullptr && save->playerData.CurrentMode == kHiddenMode) {
        object().setActive(false);
    }
}

} // namespace tw
