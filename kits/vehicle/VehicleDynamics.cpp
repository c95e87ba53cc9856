/*
 * Turns driver inputs into wheel torques, steering angles and forces on the body, once per physics
 * step. A step first measures speed and ground contact, then smooths the steering, asks the
 * drivetrain for torque and sets up each wheel. Forces on the whole body follow, and the handling
 * helpers come last because they change the velocities directly. Wheels, their original settings
 * and the axle pairs share the same indices, so the wheel list must not change after construction.
 * Body and tuning are held by pointer and must outlive the object.
 */
#include "kits/vehicle/VehicleDynamics.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RaycastWheel.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

namespace {

constexpr float kKmh = 3.6f;
// Wheels whose centres lie this close fore and aft share an axle.
constexpr float kAxleTolerance = 0.3f;
// Drive on a tyre slipping faster than this (m/s) starts to be cut by the traction helper.
constexpr float kSpinSlip = 2.0f;

} // namespace

VehicleDynamics::VehicleDynamics(PhysicsBody& body, std::vector<VehicleWheel> wheels,
                                 const VehicleTuning& tuning)
    : body_(&body), wheels_(std::move(wheels)), tuning_(&tuning), drivetrain_(tuning.drivetrain) {
    // Null wheels go before the settings are copied, which keeps both lists in step and lets the
    // rest of the code use each wheel unchecked.
    std::erase_if(wheels_, [](const VehicleWheel& w) { return w.wheel == nullptr; });
    for (const VehicleWheel& w : wheels_) {
        baseSettings_.push_back(w.wheel->settings());
    }
    findAxles();
    float front = 0.0f;
    float back = 0.0f;
    int steered = 0;
    // The wheelbase is the mean z of the steered wheels minus that of the others: 1.4 and -1.3
    // give 2.7. It is negative when the steered wheels are at the back and stays 0 when all or
    // none of them steer.
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        (wheels_[i].steer ? front : back) += baseSettings_[i].centre.z;
        steered += wheels_[i].steer ? 1 : 0;
    }
    const int others = static_cast<int>(wheels_.size()) - steered;
    if (steered > 0 && others > 0) {
        wheelBase_ = front / static_cast<float>(steered) - back / static_cast<float>(others);
    }
    lock_ = tuning.steerAngle;
}

void VehicleDynamics::reset() {
    drivetrain_.reset();
    steer_ = 0.0f;
    telemetry_ = VehicleTelemetry{};
}

// Pairs each wheel on the left (negative x) with the unused right wheel nearest to it fore and
// aft. For a left wheel at z 1.40, a right wheel at 1.35 beats one at 1.50. Wheels on the centre
// line or without a partner within the tolerance join no axle and so get no anti-roll force.
void VehicleDynamics::findAxles() {
    std::vector<bool> used(wheels_.size(), false);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const Vec3& a = baseSettings_[i].centre;
        if (used[i] || a.x >= 0.0f) {
            continue;
        }
        std::size_t best = wheels_.size();
        float bestGap = kAxleTolerance;
        for (std::size_t j = 0; j < wheels_.size(); ++j) {
            const Vec3& b = baseSettings_[j].centre;
            if (!used[j] && b.x > 0.0f && std::abs(b.z - a.z) <= bestGap) {
                best = j;
                bestGap = std::abs(b.z - a.z);
            }
        }
        if (best < wheels_.size()) {
            used[i] = used[best] = true;
            axles_.push_back({i, best});
        }
    }
}

const VehicleTelemetry& VehicleDynamics::step(const VehicleInputs& inputs,
                                              const HandlingPreset& preset, float dt, bool hold) {
    const VehicleTuning& t = *tuning_;
    const Pose pose = body_->objectPose();
    const Vec3 forward = pose.rotation * kForward;
    const Vec3 velocity = body_->velocity();

    VehicleTelemetry& out = telemetry_;
    out.speed = glm::length(velocity) * kKmh;
    out.forwardSpeed = glm::dot(velocity, forward) * kKmh;
    out.groundedWheels = 0;
    // Summed over the powered wheels and averaged below. At 36 km/h, which is 10 m/s, a mean
    // radius of 0.35 m gives about 273 rpm.
    float radius = 0.0f;
    int powered = 0;
    for (const VehicleWheel& w : wheels_) {
        out.groundedWheels += w.wheel->isGrounded() ? 1 : 0;
        if (w.power) {
            radius += w.wheel->settings().radius;
            ++powered;
        }
    }
    // The gearbox goes by road speed: a wheel spinning on loose ground must not shift it up.
    const float wheelRpm =
        powered > 0 ? out.forwardSpeed / kKmh /
                          (2.0f * glm::pi<float>() * radius / static_cast<float>(powered)) * 60.0f
                    : 0.0f;

    // Holding returns before the drivetrain, body forces and helpers run, so gear and reversing
    // keep their last reported values. Every wheel gets both brake torques, whether or not it has
    // a hand brake.
    if (hold) {
        steer_ = 0.0f;
        for (const VehicleWheel& w : wheels_) {
            w.wheel->setMotorTorque(0.0f);
            w.wheel->setSteerAngle(0.0f);
            w.wheel->setBrakeTorque(t.brakeTorque + t.handbrakeTorque);
        }
        out.throttle = 0.0f;
        out.brake = 1.0f;
        out.steer = 0.0f;
        out.engineRpm = t.drivetrain.idleRpm;
        return out;
    }

    // At a steerSpeed of 3 and a 0.02 s step the steering moves by at most 0.06, so going from
    // centre to full takes 17 steps.
    steer_ = moveTowards(steer_, std::clamp(inputs.steer, -1.0f, 1.0f), t.steerSpeed * dt);
    const float speedShare =
        std::clamp(std::abs(out.forwardSpeed) / std::max(t.drivetrain.maxSpeed, 1.0f), 0.0f, 1.0f);
    // Lock falls in a straight line with speed: from 35 degrees at rest to 12 at top speed, it is
    // 23.5 at half of top speed, before the preset's factor.
    const float lock = (t.steerAngle + (t.highSpeedSteerAngle - t.steerAngle) * speedShare) *
                       preset.steerSensitivity;
    lock_ = lock;

    const Drivetrain::Output drive =
        drivetrain_.update(inputs.throttle, inputs.brake, out.forwardSpeed, wheelRpm, dt);
    const bool coasting = drive.driveTorque == 0.0f;
    const float handbrake = std::clamp(inputs.handbrake, 0.0f, 1.0f);

    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const VehicleWheel& w = wheels_[i];
        // Each step scales a fresh copy of the original settings; scaling the wheel's current ones
        // would compound the grip factors step after step.
        WheelSettings s = baseSettings_[i];
        const bool rear = s.centre.z < t.centreOfMass.z;
        s.sidewaysFriction.stiffness *= preset.gripScale * (rear ? preset.rearGripScale : 1.0f);
        if (w.handbrake && handbrake > 0.0f) {
            // Blends from full grip to handbrakeGrip as the lever is pulled: with 0.5, a
            // half-pulled hand brake leaves a factor of 0.75.
            s.sidewaysFriction.stiffness *= 1.0f + (t.handbrakeGrip - 1.0f) * handbrake;
        }
        w.wheel->setSettings(s);
        w.wheel->setSteerAngle(w.steer && !t.skidSteer ? steer_ * lock : 0.0f);

        WheelContact contact;
        const bool grounded = w.wheel->groundContact(contact);
        float motor = 0.0f;
        float brake = drive.brake * t.brakeTorque;
        if (w.power && powered > 0) {
            motor = drive.driveTorque / static_cast<float>(powered);
            // The sign makes slip positive when the tyre spins in the direction it is driven, so
            // reversing is covered too. With a tractionHelper of 1, a slip of 3.5 m/s halves the
            // torque and 5 m/s or more removes it. Skid-steer torque is added afterwards and is
            // not cut.
            const float spin = contact.forwardSlip * (motor >= 0.0f ? 1.0f : -1.0f);
            if (grounded && spin > kSpinSlip) {
                motor *= 1.0f -
                         preset.tractionHelper * std::clamp((spin - kSpinSlip) / 3.0f, 0.0f, 1.0f);
            }
            if (t.skidSteer) {
                // Steering right drives the left track harder (left wheels sit at negative x).
                motor += (s.centre.x < 0.0f ? 1.0f : -1.0f) * steer_ * t.skidSteerTorque;
            }
            // Engine braking would work against the tracks while they turn the hull with no
            // throttle, so it is left out then.
            const bool turningOnTheSpot = t.skidSteer && std::abs(steer_) > 0.05f;
            if (coasting && !turningOnTheSpot) {
                brake += t.engineBrakeTorque;
            }
        }
        // A locked wheel steers nothing and slides further: anti-lock keeps the service brake
        // just within what the tyre's load can hold.
        if (preset.antiLock && grounded && out.speed > 5.0f) {
            const WheelFriction& f = s.forwardFriction;
            // Peak grip force times radius is the torque the tyre can hold: with peak times
            // stiffness at 1, a 4000 N load and a 0.35 m radius, the limit is 0.95 of 1400, or
            // 1330 N·m.
            brake = std::min(brake, 0.95f * f.peak * f.stiffness * contact.force * s.radius);
        }
        // Added after the anti-lock limit, so the hand brake can still exceed what the tyre holds.
        if (w.handbrake) {
            brake += handbrake * t.handbrakeTorque;
        }
        w.wheel->setMotorTorque(motor);
        w.wheel->setBrakeTorque(brake);
    }

    applyAntiRoll();
    const float v2 = glm::dot(velocity, velocity);
    // A zero velocity has no direction to normalise, so a body practically at rest is skipped.
    if (v2 > 1e-6f) {
        const Vec3 up = pose.rotation * kUp;
        body_->addForce(-up * (t.downforce * v2));
        body_->addForce(-glm::normalize(velocity) * (t.airDrag * v2));
    }
    if (t.skidSteer && out.groundedWheels > 0) {
        const Vec3 up = pose.rotation * kUp;
        const float maxRate = glm::radians(std::max(t.maxTurnRate, 1.0f));
        const float rate = glm::dot(body_->angularVelocity(), up);
        const float share =
            static_cast<float>(out.groundedWheels) / static_cast<float>(wheels_.size());
        // The torque fades as the hull nears the wanted rate: at full steer with a 60 degree
        // limit, push is 1 from rest, 0.5 at 30 degrees per second and 0 at 60. With the steering
        // centred it opposes any turning.
        const float push = std::clamp((steer_ * maxRate - rate) / maxRate, -1.0f, 1.0f);
        body_->addTorque(up * (t.turnTorque * push * share));
    }
    applyHelpers(preset, dt);

    out.engineRpm = drive.engineRpm;
    out.gear = drive.gear;
    out.reversing = drive.reversing;
    // In reverse the brake pedal drives the vehicle, so that pedal is reported as throttle.
    out.throttle = drive.reversing ? std::clamp(inputs.brake, 0.0f, 1.0f)
                                   : std::clamp(inputs.throttle, 0.0f, 1.0f);
    out.brake = drive.brake;
    out.steer = steer_;
    return out;
}

void VehicleDynamics::applyAntiRoll() {
    if (tuning_->antiRoll <= 0.0f) {
        return;
    }
    const Pose pose = body_->objectPose();
    const Vec3 up = pose.rotation * kUp;
    // Gives 0 for a fully extended spring and 1 for a fully compressed one: 0.1 m of extension out
    // of 0.3 m gives about 0.67. A wheel off the ground counts as 0.
    const auto compression = [&](std::size_t i) {
        const WheelSettings& s = baseSettings_[i];
        if (!wheels_[i].wheel->isGrounded() || s.suspensionDistance <= 0.0f) {
            return 0.0f;
        }
        const Vec3 local =
            glm::inverse(pose.rotation) * (wheels_[i].wheel->worldPose().position - pose.position);
        const float extension = s.centre.y - local.y;
        return std::clamp(1.0f - extension / s.suspensionDistance, 0.0f, 1.0f);
    };
    for (const Axle& axle : axles_) {
        const float difference = compression(axle.left) - compression(axle.right);
        // The more compressed side is pushed up and the other down, which works against the roll.
        // A difference of 0.25 at 12000 gives 3000 N.
        const Vec3 force = up * (difference * tuning_->antiRoll);
        if (wheels_[axle.left].wheel->isGrounded()) {
            body_->addForceAtPosition(force, wheels_[axle.left].wheel->worldPose().position);
        }
        if (wheels_[axle.right].wheel->isGrounded()) {
            body_->addForceAtPosition(-force, wheels_[axle.right].wheel->worldPose().position);
        }
    }
}

void VehicleDynamics::applyHelpers(const HandlingPreset& preset, float dt) {
    if (telemetry_.groundedWheels < static_cast<int>(wheels_.size()) || wheels_.empty()) {
        return; // helpers act through the tyres; in the air they would be magic
    }
    const Pose pose = body_->objectPose();
    const Vec3 right = pose.rotation * kRight;
    const Vec3 up = pose.rotation * kUp;
    Vec3 velocity = body_->velocity();
    if (preset.steerHelper > 0.0f) {
        const float lateral = glm::dot(velocity, right);
        // Capping the share at 1 keeps a long step from pushing the body sideways the other way. A
        // helper of 2 at 0.02 s removes 4% of the sideways speed per step.
        velocity -= right * (lateral * std::min(1.0f, preset.steerHelper * dt));
        body_->setVelocity(velocity);
    }
    const float speed = telemetry_.forwardSpeed / kKmh;
    if (preset.yawDamping > 0.0f && std::abs(speed) > 5.0f && !tuning_->skidSteer) {
        float front = -1e9f;
        float back = 1e9f;
        for (const WheelSettings& s : baseSettings_) {
            front = std::max(front, s.centre.z);
            back = std::min(back, s.centre.z);
        }
        const float wheelBase = std::max(front - back, 0.5f);
        // The last steered wheel's angle stands for the whole vehicle. At 10 m/s, 10 degrees of
        // lock and a 2.7 m wheelbase, the wanted yaw rate is about 0.65 rad/s.
        float lock = 0.0f;
        for (const VehicleWheel& w : wheels_) {
            lock = w.steer ? w.wheel->steerAngle() : lock;
        }
        // The turn the steering asks for is kept; only spin beyond it is damped.
        const float wanted = speed * std::tan(glm::radians(lock)) / wheelBase;
        Vec3 spin = body_->angularVelocity();
        const float yaw = glm::dot(spin, up);
        spin -= up * ((yaw - wanted) * std::min(1.0f, preset.yawDamping * dt));
        body_->setAngularVelocity(spin);
    }
}

} // namespace tw::kits
