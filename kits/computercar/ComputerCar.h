#pragma once

#include "engine/core/Component.h"
#include "kits/vehicle/RouteFollower.h"

#include <vector>

namespace tw::kits {

class CarController;
class WaypointsContainer;

// A computer-driven racing car: it drives the car controller on its object (or the nearest above
// it) round its route at
// up to `maxSpeed`, counts laps as the race's finish line tells it, brakes to a stop once it is
// in the brake zone, keeps its start and end times, and leaves skid marks where its tyres slide
// (when the scene has a skid-mark manager).
class ComputerCar : public Component {
    TW_COMPONENT(ComputerCar)
public:
    static void describe(TypeBuilder<ComputerCar>& t);

    Handle<WaypointsContainer> waypointsContainer;
    DriverTuning tuning;
    float maxSpeed = 120.0f; // km/h, the car's top speed
    int lapCount = 0;        // laps counted by the finish line
    bool brakeZone = false;  // set once it has finished: it brakes to a stop
    float startTime = 0.0f;  // engine time when it was enabled
    float endTime = 0.0f;    // engine time when it finished, set by the race
    float skidSlip = 2.5f;   // m/s of tyre slip from which it leaves marks

    float raceTime() const { return endTime - startTime; }
    const RouteFollower& follower() const { return follower_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    CarController* car() const;
    void layMarks(const CarController& car);

    Route route_;
    const WaypointsContainer* builtFrom_ = nullptr;
    RouteFollower follower_;
    std::vector<int> lastMarks_;
};

} // namespace tw::kits
