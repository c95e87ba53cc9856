#pragma once

#include "core/MConstants.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

namespace kits {
class ComputerCar;
}

// One level of the level scene: its start point, intro cameras, time limit and mission
// switches. It starts deactivated; the levels manager activates the one being played.
class Level : public Component {
    TW_COMPONENT(Level)
public:
    static void describe(TypeBuilder<Level>& t);

    // The level's computer-driven cars.
    std::vector<Handle<kits::ComputerCar>> smartCarList;
    int noLaps = 0;
    // The vehicle's start point (position and rotation).
    Handle<SceneObject> LastKnownPosition;
    // The intro cameras of the start sequence.
    std::vector<Handle<SceneObject>> CamerasList;
    std::vector<float> timesList;
    bool isTimedMission = false;
    // Running out the time limit wins instead of losing.
    bool isSurvivalMission = false;
    // The time limit in seconds.
    float time = 0.0f;
    // The next computer car to start.
    int index = 0;
    MConstants::GOODS_TYPES goodType = MConstants::GOODS_TYPES::NUCLEAR_WASTE;
    // A boarding mission must be done before the finish counts.
    bool isPickUpLevel = false;
    std::string MissionInfo = "Mission Statement";
    MConstants::LVL_ENV lvlEnv = MConstants::LVL_ENV::SUMMER_04;

    // Shows intro camera number `cameraIndex` (from 1) alone.
    void ActiveCamera(int cameraIndex);
    // Also starts the computer cars one after another, 1.5 s apart.
    void DeActiveCameras();
    // Starts the next computer car.
    void activeCars();
    // The computer cars' race times, shortest first.
    void setTimesList();

    static constexpr float kCarStartInterval = 1.5f;

protected:
    void onEnable() override;

private:
    void hideCameras();
};

} // namespace tw
