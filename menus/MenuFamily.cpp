/*
 * Polls the back key each frame in three small components and switches menu panels for a fourth,
 * whose buttons reach its methods through the names given in describe. A press either asks the
 * engine to quit or loads the menu scene, depending on which component the scene carries. The
 * components share no state and never call one another. Panel switching goes through the shared
 * setActive helper, so a panel the scene left unset is skipped.
 */
#include "menus/MenuFamily.h"

#include "engine/core/Engine.h"
#include "menus/MenuSupport.h"

namespace tw {

using menus::setActive;

void MenuManager::describe(TypeBuilder<MenuManager>& t) {
    t.method("playCarScene", &MenuManager::playCarScene)
        .method("playBikeScene", &MenuManager::playBikeScene);
}

void MenuManager::update() {
    if (input().keyDown("escape")) {
        engine().quit();
    }
}

void MenuManager::playCarScene() {
    scenes().load("Race_Track_01");
}

void MenuManager::playBikeScene() {
    scenes().load("Race_Track_02-2");
}

// Loads the menu scene by its literal name, so renaming that scene means changing this string too.
void BackController::update() {
    if (input().keyDown("escape")) {
        scenes().load("UIScene");
    }
}

void OnBack::describe(TypeBuilder<OnBack>& t) {
    t.field("back", &OnBack::back);
}

// Runs on every enable, so the object is hidden again each time; nothing in this component shows
// it.
void OnBack::onEnable() {
    setActive(back, false);
}

void OnBack::update() {
    if (input().keyDown("escape")) {
        engine().quit();
    }
}

void MenuScript::describe(TypeBuilder<MenuScript>& t) {
    t.field("StartMenu", &MenuScript::StartMenu)
        .field("GarageMenu", &MenuScript::GarageMenu)
        .field("SettingsMenu", &MenuScript::SettingsMenu)
        .field("CarUnlockMenu", &MenuScript::CarUnlockMenu)
        .field("GameModesMenu", &MenuScript::GameModesMenu)
        .method("BackToStartMenu", &MenuScript::BackToStartMenu)
        .method("StartMenuDrive", &MenuScript::StartMenuDrive)
        .method("openSettings", &MenuScript::openSettings)
        .method("closeSettings", &MenuScript::closeSettings)
        .method("openCarUnlockPopup", &MenuScript::openCarUnlockPopup)
        .method("closeCarUnlockPopup", &MenuScript::closeCarUnlockPopup)
        .method("openGameModesMenu", &MenuScript::openGameModesMenu)
        .method("closeGameModesMenu", &MenuScript::closeGameModesMenu);
}

// Also runs from start, which gives the scene a known first panel. Only these two panels are
// switched; settings, car unlock and game modes keep whatever state they had.
void MenuScript::BackToStartMenu() {
    setActive(StartMenu, true);
    setActive(GarageMenu, false);
}

void MenuScript::StartMenuDrive() {
    setActive(StartMenu, false);
    setActive(GarageMenu, true);
}

// Leaves the panel beneath active, so closing settings needs no record of where the player came
// from.
void MenuScript::openSettings() {
    setActive(SettingsMenu, true);
}

void MenuScript::closeSettings() {
    setActive(SettingsMenu, false);
}

void MenuScript::openCarUnlockPopup() {
    setActive(CarUnlockMenu, true);
}

void MenuScript::closeCarUnlockPopup() {
    setActive(CarUnlockMenu, false);
}

void MenuScript::openGameModesMenu() {
    setActive(GameModesMenu, true);
}

void MenuScript::closeGameModesMenu() {
    setActive(GameModesMenu, false);
}

} // namespace tw
