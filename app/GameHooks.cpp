/*
 * Fills the table of callbacks through which runHeadless drives and observes the game without
 * naming level or menu classes itself. Some entries are level functions used directly, others
 * small adapters that convert arguments or pick one field. Those about the player's record go
 * through the shared PlayerDataController::Instance and have a fallback for when it is null.
 */
#include "app/ButtonPress.h"
#include "app/HeadlessRun.h"
#include "core/PlayerDataController.h"
#include "level/LevelRun.h"

namespace tw::app {

GameHooks gameHooks() {
    GameHooks hooks;
    hooks.pressStart = level::pressStart;
    hooks.enableAutopilot = level::enableAutopilot;
    // Start, the garage's play button, level mode, then the selected level's button.
    hooks.leaveMenu = [](Engine& engine) {
        const PlayerDataController* controller = PlayerDataController::Instance.get();
        const int level = controller != nullptr ? controller->playerData.selectedLevelNumber() : 1;
        // The presses run in this order and stop at the first button not found, leaving earlier
        // presses done. No frame runs in between, so each press has to bring up the next button at
        // once. For level 3 the last argument is "Level3".
        return pressBound(engine, "MainMenuManager", "StartMenuDrive", std::nullopt) &&
               pressBound(engine, "MainMenuManager", "openGameModesMenu", std::nullopt) &&
               pressBound(engine, "ModeSelectionMenu", "SelectMode", "2") &&
               pressBound(engine, "LevelSelectionMenuManager", "onLevelClick",
                          "Level" + std::to_string(level));
    };
    hooks.resultShown = [](Engine& engine) { return level::readRunResult(engine).resultShown; };
    hooks.won = [](Engine& engine) { return level::readRunResult(engine).won; };
    hooks.lossReason = [](Engine& engine) { return level::readRunResult(engine).reason; };
    hooks.distanceTravelled = level::distanceTravelled;
    hooks.vehicleSpeed = level::vehicleSpeed;
    hooks.teleport = [](Engine& engine, const TeleportEvent& to) {
        const Vec3 at(static_cast<float>(to.x), static_cast<float>(to.y.value_or(0.0)),
                      static_cast<float>(to.z));
        const auto yaw =
            to.yawDegrees ? std::optional<float>(static_cast<float>(*to.yawDegrees)) : std::nullopt;
        // The third argument is true when the event gave no height, which tells the 0.0 filled in
        // above from a typed height of 0.
        return level::teleportPlayer(engine, at, !to.y.has_value(), yaw);
    };
    hooks.record = [](Engine&) -> std::optional<RecordSummary> {
        const PlayerDataController* controller = PlayerDataController::Instance.get();
        if (controller == nullptr) {
            // runHeadless then leaves the record's fields in its report null.
            return std::nullopt;
        }
        const auto& record = controller->playerData;
        return RecordSummary{record.PlayerGold, record.PlayerCash, record.xpoints,
                             record.LastUnlockedLevel, controller->isSaved()};
    };
    hooks.selectedVehicle = [](Engine&) {
        const PlayerDataController* controller = PlayerDataController::Instance.get();
        // 0 is also what runHeadless assumes when this hook is not set.
        return controller != nullptr ? controller->playerData.selectedVehicleNumber() : 0;
    };
    hooks.vehicleTuning = level::playerVehicleTuning;
    return hooks;
}

} // namespace tw::app
