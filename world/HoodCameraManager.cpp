#include "world/HoodCameraManager.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"

namespace tw {

void HoodCameraManager::describe(TypeBuilder<HoodCameraManager>& t) {
    t.field("VehicleMain", &HoodCameraManager::VehicleMain)
        .field("hoodCameraEntities", &HoodCameraManager::hoodCameraEntities)
        .method("showHoodCamera", &HoodCameraManager::showHoodCamera)
        .method("HideHoodCamera", &HoodCameraManager::HideHoodCamera);
}

void HoodCameraManager::start() {
    // The camera may have attached in first person before this first frame (a vehicle spawned or
    // switched to while in that view); keep its cabin then instead of hiding it behind the body.
    const auto* camera = engine().findObjectOfType<kits::DrivingCamera>();
    const bool followedInFirstPerson =
        camera != nullptr && camera->cameraMode == kits::CameraMode::FPS &&
        camera->playerCar.get() != nullptr && &camera->playerCar->object() == &object();
    show(followedInFirstPerson);
}

void HoodCameraManager::showHoodCamera() {
    show(true);
}

void HoodCameraManager::HideHoodCamera() {
    show(false);
}

void HoodCameraManager::show(bool cabin) {
    for (const Handle<MeshRenderer>& body : VehicleMain) {
        if (body) {
            body->setEnabled(!cabin);
        }
    }
    for (const Handle<SceneObject>& part : hoodCameraEntities) {
        if (part) {
            part->setActive(cabin);
        }
    }
}

} // namespace tw
