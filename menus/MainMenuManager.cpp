/*
 * Defines the garage hand-over flag, which starts out false.
 */
#include "menus/MainMenuManager.h"

namespace tw {

bool MainMenuManager::isGoToGrage = false;

} // namespace tw
