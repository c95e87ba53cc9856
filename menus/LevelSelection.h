#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class LevelUIController;
class MainMenuManager;
struct PlayerDataSerializeable;
namespace ui {
class Button;
class Text;
} // namespace ui

// The level choice: a press on an unlocked level starts it in environment 1; the next locked
// level is offered for a rewarded video, which the ad facade pays through UnlockLevel.
class LevelSelectionMenuManager : public Component {
    TW_COMPONENT(LevelSelectionMenuManager)
public:
    static void describe(TypeBuilder<LevelSelectionMenuManager>& t);

    PlayerDataSerializeable* playerData = nullptr;
    Handle<MainMenuManager> menuManger;
    static inline Handle<LevelSelectionMenuManager> Instance;
    // The level buttons to refresh after an unlock.
    std::vector<Handle<LevelUIController>> levelsList;

    // The level buttons pass their own object, which carries their LevelUIController.
    void onLevelClick(SceneObject* button);
    void onLevelClick(LevelUIController& LUIControllr);
    void SelectEnviornMent();
    void LoadLevel();
    void UnlockLevelButtonClik();
    void UnlockLevel();

protected:
    void awake() override;
    void onEnable() override;
};

// One level button: its number and whether it is selected, open, offered for a video or locked.
class LevelUIController : public Component {
    TW_COMPONENT(LevelUIController)
public:
    static void describe(TypeBuilder<LevelUIController>& t);

    int levelID = 1;
    Handle<SceneObject> currentImage;
    Handle<SceneObject> freeLockedImage;
    Handle<SceneObject> lockImage;
    Handle<ui::Button> levelButton;
    Handle<ui::Text> levelNoText;
    PlayerDataSerializeable* playerData = nullptr;

    void RefreshState();

protected:
    void onEnable() override;
};

} // namespace tw
