/*
 * Holds the effects that the loading and boarding zones have in common: finding the vehicle's
 * parts, switching cameras, restarting the black fade and shutting a finished zone down. The
 * functions keep no state of their own, and a missing player, camera or HUD makes them return null
 * or false, or do nothing.
 */
#include "world/PickZone.h"

#include "engine/render/MeshRenderer.h"
#include "kits/vehicle/CameraModes.h"
#include "kits/vehicle/DrivingCamera.h"

namespace tw::world {

kits::CarController* ZoneEffects::car(SceneObject* player) {
    return player != nullptr ? player->getComponent<kits::CarController>() : nullptr;
}

Rigidbody* ZoneEffects::body(SceneObject* player) {
    return player != nullptr ? player->getComponent<Rigidbody>() : nullptr;
}

bool ZoneEffects::leaveFirstPerson(Engine& engine) {
    auto* camera = engine.findObjectOfType<kits::DrivingCamera>();
    // False also covers a camera that was not in first person, so a caller can tell whether there
    // is a view to go back to.
    if (camera == nullptr || camera->cameraMode != kits::CameraMode::FPS) {
        return false;
    }
    // Past the last view: the next change wraps round to the chase view.
    camera->cameraSwitchCount = kits::kCameraModeCount;
    camera->ChangeCamera();
    return true;
}

bool ZoneEffects::backToFirstPerson(Engine& engine) {
    auto* camera = engine.findObjectOfType<kits::DrivingCamera>();
    if (camera == nullptr) {
        return false;
    }
    // Steps the camera on by one change without looking at its present mode, so it belongs after a
    // leaveFirstPerson that returned true.
    camera->ChangeCamera();
    return true;
}

Camera* ZoneEffects::cameraOf(const SceneObject* holder) {
    return holder != nullptr ? holder->getComponent<Camera>() : nullptr;
}

void ZoneEffects::setCameraOn(Camera* camera, bool on) {
    if (camera != nullptr) {
        camera->setEnabled(on);
    }
}

void ZoneEffects::showBlack(bool restart) {
    const HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud == nullptr || !hud->blackImage) {
        return;
    }
    if (restart) {
        hud->blackImage->setActive(false);
    }
    hud->blackImage->setActive(true);
}

void ZoneEffects::switchOffZone(SceneObject& zone) {
    if (auto* trigger = zone.getComponent<Collider>()) {
        trigger->setEnabled(false);
    }
    if (auto* marker = zone.getComponent<MeshRenderer>()) {
        marker->setEnabled(false);
    }
}

bool ZoneEffects::isPlayerCollider(const Collider& other) {
    return other.object().compareTag("PlayerCollider");
}

} // namespace tw::world
