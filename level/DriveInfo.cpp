/*
 * Refreshes the driving read-outs each frame. The level's checkpoints are gathered once, on the
 * first update, and progress is then read from their active flags, so no checkpoint has to report
 * here. Both labels go through show(), which writes only changed text.
 */
#include "level/DriveInfo.h"

#include "core/MConstants.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPoint.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace tw {

void DriveInfo::describe(TypeBuilder<DriveInfo>& t) {
    t.field("speedText", &DriveInfo::speedText)
        .field("checkpointText", &DriveInfo::checkpointText)
        .field("checkpointPanel", &DriveInfo::checkpointPanel);
}

void DriveInfo::update() {
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    const kits::CarController* car = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    // The car reports its speed in km/h already.
    const float speed = car != nullptr ? std::abs(car->forwardSpeed()) : 0.0f;
    show(speedText.get(), std::to_string(std::lround(speed)) + " km/h");

    if (!counted_) {
        countCheckpoints();
    }
    if (checkpointPanel) {
        checkpointPanel->setActive(!points_.empty());
    }
    if (points_.empty()) {
        return;
    }
    // A passed checkpoint switches itself off.
    int passed = 0;
    for (const Handle<CheckPoint>& point : points_) {
        // An empty handle counts as passed too. The object's own flag is read, so a hidden parent
        // does not count as a pass. With five points of which two are switched off, the text ends
        // in "2/5".
        passed += point && point->object().activeSelf() ? 0 : 1;
    }
    show(checkpointText.get(),
         "检查点 " + std::to_string(passed) + "/" + std::to_string(points_.size()));
}

void DriveInfo::countCheckpoints() {
    // Set before the early return, so free mode does not repeat the search every frame. It also
    // means that a level chosen after the first update is not picked up.
    counted_ = true;
    const LevelsManager* levels = LevelsManager::instance.get();
    const Level* level =
        levels != nullptr && MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL
            ? levels->level(MConstants::CurrentLevelNumber)
            : nullptr;
    if (level == nullptr) {
        return;
    }
    // Boarding points stay where they are once passed, so they are not counted.
    for (CheckPoint* point : level->object().getComponentsInChildren<CheckPoint>(true)) {
        if (!point->isAIFinishPoint && !point->isPickPoint) {
            points_.emplace_back(*point);
        }
    }
}

void DriveInfo::show(ui::Text* text, const std::string& value) {
    // The text is rebuilt every frame but mostly stays the same, and the comparison spares the
    // label those repeated updates. A label left unset is skipped.
    if (text != nullptr && text->text != value) {
        text->setText(value);
    }
}

} // namespace tw
