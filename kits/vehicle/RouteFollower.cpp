/*
 * Turns a car's placement and velocity into pedals and steering, one step per update. Each step
 * first projects the car onto the route, which also drives lap counting and arrival, then steers
 * towards a point further along, and finally sets throttle or brake from the planned speed. A car
 * that is stuck or faces away enters a timed reverse that overrides the normal answer until it
 * runs out. The projection carries over between steps as the search hint, so a car moved elsewhere
 * needs a reset first.
 */
#include "kits/vehicle/RouteFollower.h"

#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

namespace {

constexpr float kKmh = 3.6f;
// Beyond this angle off the nose the target counts as behind the car.
constexpr float kBehindRadians = 1.75f;
constexpr float kPressed = 0.3f;

} // namespace

void DriverTuning::describe(StructFields<DriverTuning>& f) {
    f.field("maxSpeed", &DriverTuning::maxSpeed)
        .field("lateralAccel", &DriverTuning::lateralAccel)
        .field("brakeDecel", &DriverTuning::brakeDecel)
        .field("lookAheadMin", &DriverTuning::lookAheadMin)
        .field("lookAheadPerSpeed", &DriverTuning::lookAheadPerSpeed)
        .field("lookAheadMax", &DriverTuning::lookAheadMax)
        .field("crossTrackGain", &DriverTuning::crossTrackGain)
        .field("wheelBase", &DriverTuning::wheelBase)
        .field("maxSteerAngle", &DriverTuning::maxSteerAngle)
        .field("maxTurnRate", &DriverTuning::maxTurnRate)
        .field("throttleGain", &DriverTuning::throttleGain)
        .field("brakeGain", &DriverTuning::brakeGain)
        .field("stuckSpeed", &DriverTuning::stuckSpeed)
        .field("holdSpeed", &DriverTuning::holdSpeed)
        .field("stuckTime", &DriverTuning::stuckTime)
        .field("reverseTime", &DriverTuning::reverseTime)
        .field("arriveDistance", &DriverTuning::arriveDistance);
}

// A car rolling backwards has a negative speed, so it gets the hand brake alone.
VehicleInputs holdStill(float forwardSpeed, const DriverTuning& tuning) {
    VehicleInputs in;
    in.brake = forwardSpeed > tuning.holdSpeed ? 1.0f : 0.0f;
    in.handbrake = 1.0f;
    return in;
}

// Also drops the segment hint, so the next update searches the whole route again.
void RouteFollower::reset() {
    *this = RouteFollower{};
}

// Each point ahead sets a ceiling now: the speed from which steady braking just reaches that
// point's corner speed. The lowest ceiling wins.
float RouteFollower::plannedSpeed(const Route& route, const DriverTuning& tuning,
                                  float along) const {
    if (route.empty()) {
        return 0.0f;
    }
    float wanted = tuning.maxSpeed;
    const int segment = route.segmentAt(along);
    if (const float limit = route.segmentLimit(segment); limit > 0.0f) {
        wanted = std::min(wanted, limit);
    }
    const float decel = std::max(tuning.brakeDecel, 0.5f);
    const float top = tuning.maxSpeed / kKmh;
    // Far enough to brake from the top speed, plus a margin for the reaction.
    const float horizon = top * top / (2.0f * decel) + 10.0f;
    const int n = static_cast<int>(route.points().size());
    const int segments = route.segmentCount();
    // From the point that starts this segment, which counts only while the car stands on it.
    for (int k = 0; k <= n; ++k) {
        int index = segment + k;
        float distance = 0.0f;
        // Distances on a loop are taken forwards, so a point already passed lies almost a full lap
        // ahead.
        if (route.closed()) {
            index %= n;
            distance = route.distanceTo(index) - along;
            if (distance < 0.0f) {
                distance += route.length();
            }
        } else {
            if (index > segments) {
                break;
            }
            distance = route.distanceTo(index) - along;
        }
        // The point that starts the current segment is behind the car unless the distance is
        // exactly zero. On a loop it comes round again at k = n as a point ahead.
        if (k == 0 && distance != 0.0f) {
            continue;
        }
        // Distances grow with k from here on, so no later point can matter either.
        if (distance > horizon) {
            break;
        }
        const float corner = route.cornerSpeed(index, tuning.lateralAccel) / kKmh;
        // A corner good for 20 km/h (5.56 m/s) that is 10 m away allows sqrt(30.9 + 80) = 10.5 m/s
        // at 4 m/s², about 38 km/h. An unlimited point overflows to infinity here and the minimum
        // ignores it.
        const float allowed = std::sqrt(corner * corner + 2.0f * decel * std::max(distance, 0.0f));
        wanted = std::min(wanted, allowed * kKmh);
    }
    return std::max(wanted, 0.0f);
}

VehicleInputs RouteFollower::update(const Route& route, const DriverTuning& tuning,
                                    const Vec3& position, const Quat& rotation,
                                    const Vec3& velocity, float dt) {
    VehicleInputs in;
    if (route.empty()) {
        in.handbrake = 1.0f;
        return in;
    }
    const Vec3 forward = rotation * kForward;
    const float forwardSpeed = glm::dot(velocity, forward) * kKmh;
    const float speed = glm::length(velocity) * kKmh;

    const Route::Projection previous = projection_;
    projection_ = route.project(position, tracking_ ? previous.segment : -1);
    const int segments = route.segmentCount();
    // A jump of more than half the segments can only be the seam: on ten segments, going from 9 to
    // 0 adds a lap and 0 to 9 takes it back. The first projection has no predecessor and counts
    // nothing.
    if (tracking_ && route.closed()) {
        if (projection_.segment < previous.segment - segments / 2) {
            ++laps_;
        } else if (projection_.segment > previous.segment + segments / 2) {
            --laps_; // backed over the start again
        }
    }
    tracking_ = true;
    if (!route.closed() && projection_.along >= route.length() - tuning.arriveDistance) {
        arrived_ = true;
    }
    // Arrival is latched until reset, so a car that rolls back out of range still holds.
    if (arrived_) {
        targetSpeed_ = 0.0f;
        return holdStill(forwardSpeed, tuning);
    }

    // At 36 km/h the defaults give 5 + 0.35 * 10 = 8.5 m. The minimum must not exceed the maximum,
    // as the clamp requires.
    const float lookAhead =
        std::clamp(tuning.lookAheadMin + tuning.lookAheadPerSpeed * speed / kKmh,
                   tuning.lookAheadMin, tuning.lookAheadMax);
    const Vec3 target = route.pointAt(projection_.along + lookAhead);
    const Vec3 local = glm::inverse(rotation) * (target - position);
    const float alpha = std::atan2(local.x, local.z);
    const float reach = std::max(glm::length(Vec2(local.x, local.z)), 0.5f);
    // Curvature of the circle through the car and the target, tangent to the nose. A target 10 m
    // away and 30° to the right gives 0.1 per metre; with a 3 m wheel base that is 16.7°, about
    // 0.48 of a 35° lock.
    const float curvature = 2.0f * std::sin(alpha) / reach;
    // Pure pursuit alone drifts back slowly once off the line; the cross-track term pulls harder
    // the further off and the slower the car.
    const float crossTrack =
        std::atan(tuning.crossTrackGain * -projection_.lateral / (speed / kKmh + 2.0f));
    const float angle = std::atan(curvature * tuning.wheelBase) + crossTrack;
    float steer = 0.0f;
    if (tuning.maxTurnRate > 0.0f) {
        // The turn rate a car with that steering angle would have at this speed.
        const float rate = speed / kKmh * std::tan(angle) / std::max(tuning.wheelBase, 0.5f);
        steer = glm::degrees(rate) / tuning.maxTurnRate;
    } else {
        steer = glm::degrees(angle) / std::max(tuning.maxSteerAngle, 1.0f);
    }
    steer = std::clamp(steer, -1.0f, 1.0f);

    // Holding the brake at a standstill selects reverse, which is what backs the car up. The
    // projection above still runs meanwhile, so laps stay right.
    if (reverseTimer_ > 0.0f) {
        reverseTimer_ -= dt;
        in.brake = 1.0f;
        in.steer = reverseSteer_;
        targetSpeed_ = 0.0f;
        return in;
    }

    targetSpeed_ = plannedSpeed(route, tuning, projection_.along);
    // Tight steering means the line is being regained: slower is safer.
    targetSpeed_ *= std::clamp(1.0f - 0.4f * std::abs(steer), 0.6f, 1.0f);
    const float error = targetSpeed_ - forwardSpeed;
    // Up to 2 km/h too fast the car just coasts, which keeps it from flicking between pedals. At 5
    // km/h over, the default gain brakes with (5 - 2) * 0.15 = 0.45.
    if (error > 0.0f) {
        in.throttle = std::clamp(error * tuning.throttleGain, 0.0f, 1.0f);
    } else if (error < -2.0f) {
        in.brake = std::clamp((-error - 2.0f) * tuning.brakeGain, 0.0f, 1.0f);
    }
    in.steer = steer;

    const bool behind = std::abs(alpha) > kBehindRadians;
    const bool trying = in.throttle > kPressed;
    // Facing away counts only below 10 km/h, so a fast car is not thrown into reverse.
    if ((trying && std::abs(forwardSpeed) < tuning.stuckSpeed) || (behind && speed < 10.0f)) {
        stuckTimer_ += dt;
    } else {
        stuckTimer_ = 0.0f;
    }
    // A car facing away backs off after 0.3 s; one that is merely stuck waits the full stuckTime.
    if (stuckTimer_ > tuning.stuckTime || (behind && stuckTimer_ > 0.3f)) {
        stuckTimer_ = 0.0f;
        reverseTimer_ = tuning.reverseTime;
        // Backing up with the wheels turned the other way swings the nose towards the line.
        reverseSteer_ = alpha > 0.0f ? -1.0f : 1.0f;
        in = VehicleInputs{};
        in.brake = 1.0f;
        in.steer = reverseSteer_;
    }
    return in;
}

} // namespace tw::kits
