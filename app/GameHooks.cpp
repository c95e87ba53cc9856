#include "app/HeadlessRun.h"

namespace tw::app {

// The level scene's start button, autopilot and result screen are not in the game yet; until
// they are, a run reports no result rather than a made-up one.
GameHooks gameHooks() {
    return {};
}

} // namespace tw::app
