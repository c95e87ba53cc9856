#pragma once

#include "engine/core/Component.h"

namespace tw {

// The pause panel: while it is shown, game time nearly stops and the game is silent. Every way
// out brings the time scale back to 1 and the sound back as the settings have it.
class PauseMenuManager : public Component {
    TW_COMPONENT(PauseMenuManager)
public:
    static void describe(TypeBuilder<PauseMenuManager>& t);

    static constexpr float kPausedTimeScale = 0.001f;

    void Resume();
    // Back to the menu scene, with the garage open.
    void Continue();
    void Retry();

protected:
    void onEnable() override;
};

} // namespace tw
