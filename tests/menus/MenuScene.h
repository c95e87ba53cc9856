#pragma once

#include "core/PlayerDataSerializeable.h"
#include "engine/harness/Harness.h"
#include "engine/host/DesktopHost.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuNames.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

inline MainMenuManager& menu() {
    return *MainMenuManager::Instance;
}

// The game's own menu scene with the process-wide services, on a fresh data folder: the
// first-run record (200 gold, vehicle 1 and environment 1 unlocked). The host answers nothing
// unless a test says so.
class MenuScene : public testing::Test {
protected:
    MenuScene();
    ~MenuScene() override;

    // Loads "UIScene", as a return from a level does.
    void open();
    // Presses the on-screen button bound to COMPONENT.METHOD (ARG); fails the test when none is.
    void press(const std::string& component, const std::string& method,
               const std::optional<std::string>& argument = std::nullopt);
    bool pressable(const std::string& component, const std::string& method,
                   const std::optional<std::string>& argument = std::nullopt);
    void back() { h.tapKey("escape"); }

    PlayerDataSerializeable& record();
    // The record as the save file holds it.
    PlayerDataSerializeable saved();
    // The panel of a menu or pop-up is on screen.
    bool showing(MenuNames menu) const;
    bool showing(SubMenuNames popUp) const;
    // The menus and pop-ups on screen, as names: what a player sees.
    std::vector<std::string> onScreen() const;
    std::vector<std::string> events();
    std::vector<std::string> hostCalls() const;
    bool active(const std::string& path) const;
    std::string text(const std::string& path) const;

    Harness h;
    DesktopHost& host = h->part<DesktopHost>();
};

} // namespace tw::test
