/*
 * Chooses the mission text by game mode when the scene starts and writes it into the panel's
 * labels, skipping empty handles.
 */
#include "world/MissionStatementController.h"

#include "core/MConstants.h"
#include "engine/ui/Text.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "world/rules/MissionRules.h"

namespace tw {

void MissionStatementController::describe(TypeBuilder<MissionStatementController>& t) {
    t.field("missionText", &MissionStatementController::missionText)
        .method("SetMissionText", &MissionStatementController::SetMissionText);
}

void MissionStatementController::start() {
    if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
        SetMissionText();
    } else {
        // Outside level mode there is no level to take a mission from, so the rules get an empty
        // one along with the mode.
        write(world::rules::missionTextFor(MConstants::CurrentGameMode, {}));
    }
}

void MissionStatementController::SetMissionText() {
    // With no current level the labels keep the text they already have.
    if (const Level* level = LevelsManager::current()) {
        write(world::rules::missionTextFor(MConstants::GAME_MODES::LEVEL, level->MissionInfo));
    }
}

void MissionStatementController::write(const std::string& text) {
    for (const Handle<ui::Text>& label : missionText) {
        if (label) {
            label->setText(text);
        }
    }
}

} // namespace tw
