#pragma once

#include "engine/core/Component.h"

namespace tw {

// The mode choice: free mode loads the level scene at once, level mode goes on to the
// environment and level choice. The locked mode's button stays covered until level 4 is
// unlocked; a menu advertisement, when one is ready, shows over the menu as it opens.
class ModeSelectionMenu : public Component {
    TW_COMPONENT(ModeSelectionMenu)
public:
    static void describe(TypeBuilder<ModeSelectionMenu>& t);

    Handle<SceneObject> endlessModeInfo;
    Handle<SceneObject> lockOverlay;

    // 1 free mode, 2 level mode, 3 loads the free mode's scene without choosing a mode.
    void SelectMode(int id);
    void LoadLevel(int id);
    void showEndlessLockInfo();
    void hideEndlessLockInfo();
    void showAd();

protected:
    void onEnable() override;
};

} // namespace tw
