#include "level/Level.h"

#include "engine/core/Engine.h"

namespace tw {

void Level::describe(TypeBuilder<Level>& t) {
    t.field("noLaps", &Level::noLaps)
        .field("LastKnownPosition", &Level::LastKnownPosition)
        .field("CamerasList", &Level::CamerasList)
        .field("timesList", &Level::timesList)
        .field("isTimedMission", &Level::isTimedMission)
        .field("isSurvivalMission", &Level::isSurvivalMission)
        .field("time", &Level::time)
        .field("index", &Level::index)
        .field("goodType", &Level::goodType)
        .field("isPickUpLevel", &Level::isPickUpLevel)
        .field("MissionInfo", &Level::MissionInfo)
        .field("lvlEnv", &Level::lvlEnv)
        .method("ActiveCamera", &Level::ActiveCamera)
        .method("DeActiveCameras", &Level::DeActiveCameras);
}

void Level::ActiveCamera(int cameraIndex) {
    hideCameras();
    const auto at = static_cast<std::size_t>(cameraIndex - 1);
    if (cameraIndex >= 1 && at < CamerasList.size() && CamerasList[at]) {
        CamerasList[at]->setActive(true);
    }
}

void Level::DeActiveCameras() {
    hideCameras();
}

void Level::hideCameras() {
    for (const Handle<SceneObject>& camera : CamerasList) {
        if (camera) {
            camera->setActive(false);
        }
    }
}

} // namespace tw
