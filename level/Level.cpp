/*
 * Controls a level's computer cars and intro cameras. The start sequence shows cameras one at a
 * time through ActiveCamera, then DeActiveCameras hides them and books one activeCars call per
 * list entry. Those calls share index, which moves on by one each time and so picks the next car.
 * setTimesList gathers the cars' race times on request.
 */
#include "level/Level.h"

#include "core/PlayerDataController.h"
#include "engine/core/Engine.h"
#include "kits/computercar/ComputerCar.h"

#include <algorithm>

namespace tw {

void Level::describe(TypeBuilder<Level>& t) {
    t.field("smartCarList", &Level::smartCarList)
        .field("noLaps", &Level::noLaps)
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
        .method("DeActiveCameras", &Level::DeActiveCameras)
        .method("activeCars", &Level::activeCars)
        .method("setTimesList", &Level::setTimesList);
}

void Level::onEnable() {
    // The game's mode 1 (never changed) has no computer cars.
    const PlayerDataController* save = PlayerDataController::Instance.get();
    // Without a save controller the cars stay as the scene has them. In mode 1 their objects are
    // switched off, and activeCars does not undo that, since it enables only the car component.
    if (save == nullptr || save->playerData.CurrentMode != 1) {
        return;
    }
    for (const Handle<kits::ComputerCar>& car : smartCarList) {
        if (car) {
            car->object().setActive(false);
        }
    }
}

void Level::ActiveCamera(int cameraIndex) {
    hideCameras();
    const auto at = static_cast<std::size_t>(cameraIndex - 1);
    // Camera 2 is entry 1. For camera 0 the subtraction gives -1, which becomes a huge unsigned
    // value, so the range test comes before the list is touched. A number out of range leaves the
    // cameras hidden.
    if (cameraIndex >= 1 && at < CamerasList.size() && CamerasList[at]) {
        CamerasList[at]->setActive(true);
    }
}

void Level::DeActiveCameras() {
    hideCameras();
    for (std::size_t j = 0; j < smartCarList.size(); ++j) {
        // Three cars are booked at 0, 1.5 and 3 seconds.
        invoke("activeCars", static_cast<float>(j) * kCarStartInterval);
    }
}

void Level::activeCars() {
    if (index >= 0 && static_cast<std::size_t>(index) < smartCarList.size()) {
        if (kits::ComputerCar* car = smartCarList[static_cast<std::size_t>(index)].get()) {
            car->setEnabled(true);
        }
    }
    // The index advances even past an empty entry, so a missing car uses up its turn and the later
    // ones keep their start times.
    ++index;
}

// The list is rebuilt from scratch, so repeated calls add no duplicates. Sorting drops the link to
// the cars: times of 62.5 and 58 become 58 and 62.5, whichever car drove them.
void Level::setTimesList() {
    timesList.clear();
    for (const Handle<kits::ComputerCar>& car : smartCarList) {
        if (car) {
            timesList.push_back(car->raceTime());
        }
    }
    std::sort(timesList.begin(), timesList.end());
}

void Level::hideCameras() {
    for (const Handle<SceneObject>& camera : CamerasList) {
        if (camera) {
            camera->setActive(false);
        }
    }
}

} // namespace tw
