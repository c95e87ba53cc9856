#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

namespace audio {
class AudioSource;
}
namespace ui {
class Text;
}

// The level's heads-up display and the one gate through which every run ends: whatever ends a
// run sets the outcome flags and calls GameOver or GameComplete, which freeze the vehicle and
// open the result screen. It also holds the display objects that missions and hazards switch.
class HudMenuManager : public Component {
    TW_COMPONENT(HudMenuManager)
public:
    static void describe(TypeBuilder<HudMenuManager>& t);

    static inline Handle<HudMenuManager> instance;
    // The missile launcher in use: the launcher component registers itself here when enabled
    // (it lives with the world's components, which build on this one).
    static inline Handle<Component> missileLauncher;

    // The result screen panel; activating it starts the result screen.
    Handle<SceneObject> gameOverMenu;
    Handle<SceneObject> wrongWay;
    Handle<SceneObject> LapCompleteGo;
    std::vector<Handle<ui::Text>> lapText;
    std::vector<Handle<ui::Text>> posText;
    Handle<SceneObject> parkingProgress;
    Handle<SceneObject> pickProgress;
    // The loading overlay, shown before a scene load.
    Handle<SceneObject> loading;
    // The full-screen flash; switched off and on again to replay it.
    Handle<SceneObject> blackImage;
    Handle<SceneObject> fireWorks;
    // The orbit camera's hint.
    Handle<SceneObject> CameraTutorial;
    // Played when the player's vehicle drives into water.
    Handle<audio::AudioSource> splashSound;

    void GameOver();
    void GameComplete();
    void FreezVehicle();
    void LapComplete();
    void LapCompleteRemove();
    void updatePos(int pos);
    void WrongWay();
    void RightWay();
    void shootMissile();

protected:
    void awake() override;
};

} // namespace tw
