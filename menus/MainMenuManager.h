#pragma once

namespace tw {

// The menu scene's manager. Only the hand-over from the level scene is here so far; the menus'
// own behaviour comes with the menu scene.
class MainMenuManager {
public:
    // The next menu scene opens the garage instead of the start menu.
    static bool isGoToGrage;
};

} // namespace tw
