/*
 * Moves the run along from trigger to trigger. start() closes the successor's trigger, and
 * onTriggerEnter() asks passCheckpoint() what a touch means, then acts on the answer: finish the
 * run, or open the next trigger and hand the direction target and the route marker on to it. State
 * shared along the chain sits in CheckPointController, which may be absent. DriveInfo reads a
 * checkpoint's own active flag as "not yet passed", so switching the object off is more than a
 * visual step.
 */
#include "level/CheckPoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Camera.h"
#include "kits/vehicle/DrivingCamera.h"
#include "level/CheckPointController.h"
#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "level/rules/CheckpointPass.h"

namespace tw {

namespace {

// Puts the route marker on the checkpoint `holder` at the point `at`.
void moveBot(SceneObject& holder, const SceneObject* at) {
    LevelsManager* levels = LevelsManager::instance.get();
    SceneObject* bot = levels != nullptr ? levels->Bot.get() : nullptr;
    if (bot == nullptr) {
        return;
    }
    bot->setActive(true);
    bot->transform().setParent(&holder.transform());
    if (at != nullptr) {
        // Written after the change of parent, so the marker ends up at the point whatever
        // setParent() did to its position.
        bot->transform().setPosition(at->transform().position());
    }
}

} // namespace

void CheckPoint::describe(TypeBuilder<CheckPoint>& t) {
    t.field("nextPoint", &CheckPoint::nextPoint)
        .field("InnerNextPoint", &CheckPoint::InnerNextPoint)
        .field("isFinishPoint", &CheckPoint::isFinishPoint)
        .field("isStartPoint", &CheckPoint::isStartPoint)
        .field("isAIFinishPoint", &CheckPoint::isAIFinishPoint)
        .field("isPickPoint", &CheckPoint::isPickPoint)
        .field("target", &CheckPoint::target)
        .field("isResetPoint", &CheckPoint::isResetPoint)
        .field("AIVehicle", &CheckPoint::AIVehicle)
        .method("GameComplete", &CheckPoint::GameComplete)
        .method("FreezVehicle", &CheckPoint::FreezVehicle);
}

void CheckPoint::setTriggerEnabled(SceneObject& checkpoint, bool enabled) {
    if (auto* sphere = checkpoint.getComponent<SphereCollider>()) {
        sphere->setEnabled(enabled);
    } else if (auto* box = checkpoint.getComponent<BoxCollider>()) {
        box->setEnabled(enabled);
    }
}

void CheckPoint::start() {
    // The route marker comes to stay below this checkpoint later on.
    transform().reserveChildren(transform().childCount() + 1);
    // On the finish checkpoint nextPoint is an object to show, not a checkpoint, so its colliders
    // are left alone.
    if (nextPoint && !isFinishPoint) {
        setTriggerEnabled(*nextPoint, false);
    }
    if (isStartPoint) {
        if (CheckPointController* chain = CheckPointController::instance.get()) {
            chain->targetCheckPoint = target;
        }
        moveBot(object(), target.get());
    }
}

void CheckPoint::onTriggerEnter(Collider& other) {
    // The rules are told whether nextPoint exists because the armsNext branch below dereferences
    // it without a check of its own.
    const level::rules::CheckpointPass pass = level::rules::passCheckpoint(
        {isFinishPoint, isAIFinishPoint, isPickPoint, isResetPoint, static_cast<bool>(nextPoint)},
        other.object().compareTag("PlayerCollider"));
    if (pass.ignored) {
        return;
    }
    CheckPointController* chain = CheckPointController::instance.get();
    if (pass.completesRun) {
        if (nextPoint) {
            nextPoint->setActive(true);
        }
        if (HudMenuManager* hud = HudMenuManager::instance.get()) {
            hud->GameComplete();
        }
        if (auto* camera = engine().findObjectOfType<kits::DrivingCamera>()) {
            if (camera->cameraMode == kits::CameraMode::FPS) {
                camera->setCameraMode(kits::CameraMode::TPS);
            }
            if (Camera* view = camera->thisCam.get()) {
                view->setEnabled(false);
            }
        }
    } else {
        if (pass.armsNext) {
            setTriggerEnabled(*nextPoint, true);
            const auto* next = nextPoint->getComponent<CheckPoint>();
            if (chain != nullptr) {
                // A successor without a CheckPoint component clears the target, so the previous
                // checkpoint's direction is not kept.
                chain->targetCheckPoint = next != nullptr ? next->target : Handle<SceneObject>();
            }
            moveBot(*nextPoint, next != nullptr ? next->target.get() : nullptr);
        }
        if (chain != nullptr) {
            chain->PlayPickSound();
        }
    }
    if (pass.recordsResetPoint && chain != nullptr) {
        chain->resetPoint = target;
    }
    // This comes last: by now the marker hangs below the successor, so it does not vanish together
    // with this object. At the finish the marker is not moved on, and it goes dark along with the
    // checkpoint if that is switched off.
    if (!pass.staysInPlace) {
        object().setActive(false);
    }
}

// Completes the run from a scene event, with the same HUD call as the finish trigger but without
// its camera changes.
void CheckPoint::GameComplete() {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) {
        hud->GameComplete();
    }
}

void CheckPoint::FreezVehicle() {
    if (!AIVehicle) {
        return;
    }
    // AIVehicle may be a part of the car, as the body is looked for up through its parents.
    if (auto* body = AIVehicle->getComponentInParent<Rigidbody>()) {
        body->setKinematic(true);
    }
}

} // namespace tw
