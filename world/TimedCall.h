#pragma once

#include "engine/core/Component.h"
#include "engine/core/MethodCall.h"

#include <vector>

namespace tw {

// Runs the calls bound to it in scene data `delay` seconds after each activation, as an
// animation's end event would (the coin-gain text hides itself this way). Switched off before
// then, it calls nothing.
class TimedCall : public Component {
    TW_COMPONENT(TimedCall)
public:
    static void describe(TypeBuilder<TimedCall>& t);

    float delay = 1.0f;
    std::vector<MethodCall> calls;

protected:
    void onEnable() override;
    void onDisable() override { stopAllRoutines(); }

private:
    Routine wait();
};

} // namespace tw
