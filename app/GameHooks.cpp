#include "app/HeadlessRun.h"
#include "core/PlayerDataController.h"

namespace tw::app {

GameHooks gameHooks() {
    GameHooks hooks;
    // The level scene's start button, autopilot and result screen join here as they land; until
    // then a run reports no result rather than a made-up one.
    hooks.record = [](Engine&) -> std::optional<RecordSummary> {
        const PlayerDataController* controller = PlayerDataController::Instance.get();
        if (controller == nullptr) {
            return std::nullopt;
        }
        const auto& record = controller->playerData;
        return RecordSummary{record.PlayerGold, record.PlayerCash, record.xpoints,
                             record.LastUnlockedLevel};
    };
    return hooks;
}

} // namespace tw::app
