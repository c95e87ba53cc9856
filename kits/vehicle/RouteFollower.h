#pragma once

#include "engine/core/Math.h"
#include "kits/vehicle/Route.h"
#include "kits/vehicle/VehicleInputs.h"

namespace tw {
template <class S> class StructFields;
}

namespace tw::kits {

// How a computer driver handles its car; scene data tunes it per vehicle.
struct DriverTuning {
    float maxSpeed = 80.0f;          // km/h, never exceeded whatever the route allows
    float lateralAccel = 3.0f;       // m/s² it dares in corners
    float brakeDecel = 4.0f;         // m/s² it plans its braking with
    float lookAheadMin = 5.0f;       // m
    float lookAheadPerSpeed = 0.35f; // m of look-ahead per m/s
    float lookAheadMax = 20.0f;      // m
    float crossTrackGain = 1.0f;     // extra steering back towards the line per metre off it
    float wheelBase = 3.0f;          // m, for turning the path's curvature into a steering angle
    float maxSteerAngle = 35.0f;     // degrees at full lock
    // Above 0: the car steers by turning on the spot (tracks), full steer being this many
    // degrees per second; the steering angle then means a turn rate.
    float maxTurnRate = 0.0f;
    float throttleGain = 0.25f;  // throttle per km/h below the wanted speed
    float brakeGain = 0.15f;     // brake per km/h above it
    float stuckSpeed = 2.0f;     // km/h below which a car that is trying counts as stuck
    float holdSpeed = 4.0f;      // km/h below which a stop is held on the hand brake
    float stuckTime = 2.0f;      // s of being stuck before backing off
    float reverseTime = 1.6f;    // s spent backing off
    float arriveDistance = 3.0f; // m from the end of an open route that counts as arrived

    static void describe(StructFields<DriverTuning>& f);
};

// Pedals that bring a car to a stop and keep it there: the brake while it rolls, then the hand
// brake alone, since the brake pedal held at a standstill would select reverse.
VehicleInputs holdStill(float forwardSpeed, const DriverTuning& tuning);

// Drives along a route: pure-pursuit steering towards a point ahead on the line, a speed plan
// that brakes in time for the corners and limits ahead, and backing off when stuck or facing
// the wrong way. It knows nothing of physics: it reads the car's placement and velocity and
// answers with pedals and steering.
class RouteFollower {
public:
    void reset();

    VehicleInputs update(const Route& route, const DriverTuning& tuning, const Vec3& position,
                         const Quat& rotation, const Vec3& velocity, float dt);

    // Speed (km/h) the plan wants at a distance along the route.
    float plannedSpeed(const Route& route, const DriverTuning& tuning, float along) const;

    const Route::Projection& lastProjection() const { return projection_; }
    // Laps completed on a closed route (counted each time the car passes the first point).
    int laps() const { return laps_; }
    // An open route's end has been reached.
    bool arrived() const { return arrived_; }
    bool recovering() const { return reverseTimer_ > 0.0f; }
    float targetSpeed() const { return targetSpeed_; }

private:
    Route::Projection projection_;
    bool tracking_ = false;
    int laps_ = 0;
    bool arrived_ = false;
    float stuckTimer_ = 0.0f;
    float reverseTimer_ = 0.0f;
    float reverseSteer_ = 0.0f;
    float targetSpeed_ = 0.0f;
};

} // namespace tw::kits
