/*
 * Turns pedals, road speed and wheel speed into wheel torque and service brake, one time step per
 * call. The gear, the gear being changed to, the shift timer and the direction carry over between
 * calls. Within a call the direction is settled first, because it decides which pedal drives;
 * engine speed, gear changes and the speed limiter follow, and torque comes last.
 */
#include "kits/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

// With the default curve, 1900 rpm lies halfway between 800 and 3000 rpm and gives 340, halfway
// between 260 and 420. An empty curve gives no torque.
float torqueAt(const std::vector<Vec2>& curve, float rpm) {
    if (curve.empty()) {
        return 0.0f;
    }
    if (rpm <= curve.front().x) {
        return curve.front().y;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Vec2& a = curve[i - 1];
        const Vec2& b = curve[i];
        if (rpm <= b.x) {
            const float span = b.x - a.x;
            const float t = span > 0.0f ? (rpm - a.x) / span : 1.0f;
            return a.y + (b.y - a.y) * t;
        }
    }
    return curve.back().y;
}

// An out-of-range gear uses the nearest existing ratio, and an empty list counts as 1.
float Drivetrain::gearRatio(int gear) const {
    const auto& ratios = tuning_->gearRatios;
    if (ratios.empty()) {
        return 1.0f;
    }
    return ratios[static_cast<std::size_t>(
        std::clamp(gear, 0, static_cast<int>(ratios.size()) - 1))];
}

void Drivetrain::reset() {
    gear_ = targetGear_ = 0;
    shiftTimer_ = 0.0f;
    reversing_ = false;
}

Drivetrain::Output Drivetrain::update(float throttle, float brakePedal, float forwardSpeed,
                                      float wheelRpm, float dt) {
    const DrivetrainTuning& t = *tuning_;
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    brakePedal = std::clamp(brakePedal, 0.0f, 1.0f);

    // A pedal counts once it is pressed clearly, so a resting thumb does not flip the gearbox.
    constexpr float kPressed = 0.1f;
    // Going into reverse needs the brake pedal alone and a speed below the limit; rolling
    // backwards passes at any speed. Going forwards again needs the throttle and less than that
    // speed backwards, and starts in the lowest gear.
    if (!reversing_ && brakePedal > kPressed && throttle < kPressed &&
        forwardSpeed < t.reverseEngageSpeed) {
        reversing_ = true;
        shiftTimer_ = 0.0f;
    } else if (reversing_ && throttle > kPressed && forwardSpeed > -t.reverseEngageSpeed) {
        reversing_ = false;
        gear_ = targetGear_ = 0;
        shiftTimer_ = 0.0f;
    }

    Output out;
    out.reversing = reversing_;
    float drive = reversing_ ? brakePedal : throttle;
    out.brake = reversing_ ? throttle : brakePedal;

    const float ratio = (reversing_ ? t.reverseRatio : gearRatio(gear_)) * t.finalDrive;
    // Engine speed as the wheels dictate it: 300 wheel rpm in the lowest default gear is 300 * 3.6
    // * 3.7 = 3996.
    const float fromWheels = std::abs(wheelRpm) * ratio;
    // The clutch lets the engine rev above the wheels while pulling away in the lowest gear.
    const bool launching = reversing_ || gear_ == 0;
    // By default, half throttle holds at least 1600 rpm and full throttle 2400.
    const float launchRpm = launching ? t.idleRpm + drive * (t.shiftDownRpm - t.idleRpm) : 0.0f;
    out.engineRpm = std::clamp(std::max(fromWheels, launchRpm), t.idleRpm, t.maxRpm);

    if (!reversing_) {
        const int last = std::max(0, static_cast<int>(t.gearRatios.size()) - 1);
        if (shiftTimer_ <= 0.0f) {
            // Decided on wheel-driven speed, since the reported one is lifted at launch and
            // capped. The gap between thresholds prevents hunting: shifting up from the lowest
            // default gear at 5000 rpm lands near 3194, still above 2400.
            if (fromWheels > t.shiftUpRpm && gear_ < last) {
                targetGear_ = gear_ + 1;
                shiftTimer_ = t.shiftTime;
            } else if (fromWheels < t.shiftDownRpm && gear_ > 0) {
                targetGear_ = gear_ - 1;
                shiftTimer_ = t.shiftTime;
            }
        }
        if (shiftTimer_ > 0.0f) {
            // The old gear stays in force until the time is up. With 0.25 s and steps of 0.02 s,
            // the new gear arrives on the thirteenth step.
            shiftTimer_ -= dt;
            if (shiftTimer_ <= 0.0f) {
                gear_ = targetGear_;
                shiftTimer_ = 0.0f;
            }
        }
    }
    out.gear = gear_;
    out.shifting = shiftTimer_ > 0.0f;

    // The limiter fades the drive out over the last few per cent below the top speed.
    const float limit = reversing_ ? t.maxReverseSpeed : t.maxSpeed;
    const float along = reversing_ ? -forwardSpeed : forwardSpeed;
    // For a top speed of 120 the fade is 4.8 km/h wide: full drive up to 115.2, half at 117.6,
    // none at 120.
    const float band = std::max(1.0f, limit * 0.04f);
    drive *= std::clamp((limit - along) / band, 0.0f, 1.0f);
    if (out.shifting || fromWheels >= t.maxRpm) {
        drive = 0.0f;
    }
    const float torque = torqueAt(t.torqueCurve, out.engineRpm) * drive * ratio * t.efficiency;
    out.driveTorque = reversing_ ? -torque : torque;
    return out;
}

} // namespace tw::kits
