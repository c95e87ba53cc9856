#pragma once

#include "engine/core/Component.h"

namespace tw {

// Small back-key handlers and a plain panel switcher. The menu scene's own flows do not use
// them; scenes may place them where a simpler screen needs a back key.

// The back key quits; its buttons load the two race tracks, if a scene list holds them.
class MenuManager : public Component {
    TW_COMPONENT(MenuManager)
public:
    static void describe(TypeBuilder<MenuManager>& t);
    void playCarScene();
    void playBikeScene();

protected:
    void update() override;
};

// The back key returns to the menu scene.
class BackController : public Component {
    TW_COMPONENT(BackController)
protected:
    void update() override;
};

// Hides `back` when enabled; the back key quits.
class OnBack : public Component {
    TW_COMPONENT(OnBack)
public:
    static void describe(TypeBuilder<OnBack>& t);
    Handle<SceneObject> back;

protected:
    void onEnable() override;
    void update() override;
};

// Switches panels without a back-stack and without touching any data.
class MenuScript : public Component {
    TW_COMPONENT(MenuScript)
public:
    static void describe(TypeBuilder<MenuScript>& t);

    Handle<SceneObject> StartMenu;
    Handle<SceneObject> GarageMenu;
    Handle<SceneObject> SettingsMenu;
    Handle<SceneObject> CarUnlockMenu;
    Handle<SceneObject> GameModesMenu;

    void BackToStartMenu();
    void StartMenuDrive();
    void openSettings();
    void closeSettings();
    void openCarUnlockPopup();
    void closeCarUnlockPopup();
    void openGameModesMenu();
    void closeGameModesMenu();

protected:
    void start() override { BackToStartMenu(); }
};

} // namespace tw
