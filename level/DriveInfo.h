#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

class CheckPoint;
namespace ui {
class Text;
}

// The HUD's driving read-outs: the player's speed in km/h and how many of the level's
// checkpoints are behind it. Without a level (free mode) the checkpoint count is hidden.
class DriveInfo : public Component {
    TW_COMPONENT(DriveInfo)
public:
    static void describe(TypeBuilder<DriveInfo>& t);

    Handle<ui::Text> speedText;
    Handle<ui::Text> checkpointText;
    // The object to hide along with the checkpoint count (its panel).
    Handle<SceneObject> checkpointPanel;

protected:
    void update() override;

private:
    void countCheckpoints();
    void show(ui::Text* text, const std::string& value);

    bool counted_ = false;
    std::vector<Handle<CheckPoint>> points_; // the current level's route
};

} // namespace tw
