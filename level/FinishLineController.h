#pragma once

#include "engine/core/Component.h"

namespace tw {

// The lap race's finish line: a crossing counts only after the direction checker in front of it
// was passed; entering the line that way starts parking, reaching it without it loses the race.
class FinishLineController : public Component {
    TW_COMPONENT(FinishLineController)
public:
    static void describe(TypeBuilder<FinishLineController>& t);

    static inline Handle<FinishLineController> instance;
    static constexpr float kParkSeconds = 2.0f;
    static constexpr float kExplodedGameOverSeconds = 5.0f;

    // The checker has been passed since the last lap was counted.
    bool isValidFinishLineCrossing = false;
    int currentRountLaps = 0;
    // A marker removed once the vehicle has parked in the finish zone for a while.
    Handle<SceneObject> cylinder;
    float enterTime = 0.0f;

    void IncreamentRoundLaps();
    void gameOver();

protected:
    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
};

// A trigger of the lap race: the direction checker before the finish line, or the lap counter
// on it.
class FinishPointMechanism : public Component {
    TW_COMPONENT(FinishPointMechanism)
public:
    static void describe(TypeBuilder<FinishPointMechanism>& t);

    bool isfinishLineCorectChecker = false;
    // A barrier removed when the checker is passed.
    Handle<SceneObject> hurdle;

protected:
    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
