#pragma once

#include "engine/core/Component.h"

namespace tw {

// The keyboard's P and the game controller's Start open the pause menu, and close it again.
class PauseKey : public Component {
    TW_COMPONENT(PauseKey)
protected:
    void update() override;
};

} // namespace tw
