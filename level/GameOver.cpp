/*
 * Logs the end of the run, then calls ADShowChaPing if an AdEmpty instance exists.
 */
#include "level/GameOver.h"

#include "engine/core/Engine.h"
#include "services/AdEmpty.h"

namespace tw {

void GameOver::onEnable() {
    log().info("游戏结束");
    if (AdEmpty* bridge = AdEmpty::Instance.get()) {
        bridge->ADShowChaPing();
    }
}

} // namespace tw
