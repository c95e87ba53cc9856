#pragma once

#include "engine/core/Component.h"

namespace tw {

// On the game-over panel: asks the host for an interstitial advertisement whenever it is shown.
class GameOver : public Component {
    TW_COMPONENT(GameOver)
protected:
    void onEnable() override;
};

} // namespace tw
