#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

namespace ui {
class Text;
}

// Fills the mission panel's labels: the level's own mission in level mode, the free roam's
// text otherwise.
class MissionStatementController : public Component {
    TW_COMPONENT(MissionStatementController)
public:
    static void describe(TypeBuilder<MissionStatementController>& t);

    // Every label shows the same text.
    std::vector<Handle<ui::Text>> missionText;

    // Writes the current level's mission into every label.
    void SetMissionText();

protected:
    void start() override;

private:
    void write(const std::string& text);
};

} // namespace tw
