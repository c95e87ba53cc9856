#pragma once

#include "engine/core/Component.h"

namespace tw {

// One trigger of a level's checkpoint chain. Only the next checkpoint can be passed: each one
// switches its successor's trigger off when it starts and on when the vehicle passes it. The
// finish checkpoint completes the run through the HUD.
class CheckPoint : public Component {
    TW_COMPONENT(CheckPoint)
public:
    static void describe(TypeBuilder<CheckPoint>& t);

    // The successor; on the finish checkpoint, what it shows at the finish.
    Handle<SceneObject> nextPoint;
    Handle<SceneObject> InnerNextPoint;
    bool isFinishPoint = false;
    bool isStartPoint = false;
    bool isAIFinishPoint = false;
    // Stays in place once passed.
    bool isPickPoint = false;
    // The direction target and, for a reset checkpoint, the reset point.
    Handle<SceneObject> target;
    bool isResetPoint = false;
    // A computer car that FreezVehicle holds.
    Handle<SceneObject> AIVehicle;

    void GameComplete();
    void FreezVehicle();

    // The trigger of a checkpoint object: its sphere collider if it has one, else its box.
    static void setTriggerEnabled(SceneObject& checkpoint, bool enabled);

protected:
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
