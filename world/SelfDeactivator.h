#pragma once

#include "engine/core/Component.h"

namespace tw {

// Switches its object off a while after each activation (a spent effect). Every activation
// schedules its own step, so one re-activated before the delay is over is switched off twice.
class SelfDeactivator : public Component {
    TW_COMPONENT(SelfDeactivator)
public:
    static void describe(TypeBuilder<SelfDeactivator>& t);

    float timeToDecative = 0.0f;
    // Hands the object back to the scene's pool instead (which switches it off and parks it).
    bool isDeactiveByPooling = false;

    void DeactiveSelf();

protected:
    void onEnable() override;
};

// The same with a fixed default of 10 s.
class SelfDecativator : public Component {
    TW_COMPONENT(SelfDecativator)
public:
    static void describe(TypeBuilder<SelfDecativator>& t);

    float deactiveTime = 10.0f;

    void Deactive();

protected:
    void onEnable() override;
};

} // namespace tw
