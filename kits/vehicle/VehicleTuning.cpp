/*
 * Lists the tuning values twice: once by name for the field descriptions, and once by value for a
 * fingerprint that tells two tunings apart. The describe functions bind each name to its member,
 * and tuningFingerprint feeds the same members through a small running hash. A new tuning value
 * has to be added to both lists, or the fingerprint will not notice when it changes.
 */
#include "kits/vehicle/VehicleTuning.h"

#include "engine/core/TypeInfo.h"

#include <bit>

namespace tw::kits {

// The strings are the names the data is matched by, so renaming a member is harmless as long as
// its string stays.
void DrivetrainTuning::describe(StructFields<DrivetrainTuning>& f) {
    f.field("maxSpeed", &DrivetrainTuning::maxSpeed)
        .field("maxReverseSpeed", &DrivetrainTuning::maxReverseSpeed)
        .field("idleRpm", &DrivetrainTuning::idleRpm)
        .field("maxRpm", &DrivetrainTuning::maxRpm)
        .field("shiftUpRpm", &DrivetrainTuning::shiftUpRpm)
        .field("shiftDownRpm", &DrivetrainTuning::shiftDownRpm)
        .field("shiftTime", &DrivetrainTuning::shiftTime)
        .field("gearRatios", &DrivetrainTuning::gearRatios)
        .field("reverseRatio", &DrivetrainTuning::reverseRatio)
        .field("finalDrive", &DrivetrainTuning::finalDrive)
        .field("efficiency", &DrivetrainTuning::efficiency)
        .field("torqueCurve", &DrivetrainTuning::torqueCurve)
        .field("reverseEngageSpeed", &DrivetrainTuning::reverseEngageSpeed);
}

void VehicleTuning::describe(StructFields<VehicleTuning>& f) {
    f.field("drivetrain", &VehicleTuning::drivetrain)
        .field("brakeTorque", &VehicleTuning::brakeTorque)
        .field("handbrakeTorque", &VehicleTuning::handbrakeTorque)
        .field("engineBrakeTorque", &VehicleTuning::engineBrakeTorque)
        .field("steerAngle", &VehicleTuning::steerAngle)
        .field("highSpeedSteerAngle", &VehicleTuning::highSpeedSteerAngle)
        .field("steerSpeed", &VehicleTuning::steerSpeed)
        .field("antiRoll", &VehicleTuning::antiRoll)
        .field("downforce", &VehicleTuning::downforce)
        .field("airDrag", &VehicleTuning::airDrag)
        .field("handbrakeGrip", &VehicleTuning::handbrakeGrip)
        .field("skidSteer", &VehicleTuning::skidSteer)
        .field("skidSteerTorque", &VehicleTuning::skidSteerTorque)
        .field("turnTorque", &VehicleTuning::turnTorque)
        .field("maxTurnRate", &VehicleTuning::maxTurnRate)
        .field("centreOfMass", &VehicleTuning::centreOfMass);
}

} // namespace tw::kits

namespace tw::kits {

namespace {

// FNV-1a over the bit patterns of the values.
class Fingerprint {
public:
    // Bytes are taken lowest first by shifting, so the result does not depend on the machine's
    // byte order. Bits are compared, not values: 0.0 and -0.0 give different fingerprints. The
    // product wraps at 64 bits, which is well defined for unsigned numbers.
    Fingerprint& add(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            value_ = (value_ ^ ((bits >> (8 * i)) & 0xffu)) * 0x100000001b3ULL;
        }
        return *this;
    }
    Fingerprint& add(const Vec2& v) { return add(v.x).add(v.y); }
    Fingerprint& add(const Vec3& v) { return add(v.x).add(v.y).add(v.z); }
    // The length goes in first to mark where a list ends. Without it, the list {3, 2} followed by
    // the value 1 would feed the same numbers as the list {3} followed by 2 and 1.
    template <class T> Fingerprint& add(const std::vector<T>& values) {
        add(static_cast<float>(values.size()));
        for (const T& v : values) {
            add(v);
        }
        return *this;
    }
    std::uint64_t value() const { return value_; }

private:
    // A non-zero start matters: from 0, leading zero bytes would leave the hash at 0 and go
    // unnoticed.
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

} // namespace

// The order of the calls is part of the result, so moving a line changes the fingerprint of
// practically every tuning and it no longer matches numbers stored earlier.
std::uint64_t tuningFingerprint(const VehicleTuning& tuning) {
    const DrivetrainTuning& d = tuning.drivetrain;
    Fingerprint f;
    f.add(d.maxSpeed)
        .add(d.maxReverseSpeed)
        .add(d.idleRpm)
        .add(d.maxRpm)
        .add(d.shiftUpRpm)
        .add(d.shiftDownRpm)
        .add(d.shiftTime)
        .add(d.gearRatios)
        .add(d.reverseRatio)
        .add(d.finalDrive)
        .add(d.efficiency)
        .add(d.torqueCurve)
        .add(d.reverseEngageSpeed);
    // Continues on the same hash, so drivetrain and chassis values end up in one number. The
    // skidSteer flag goes in as 1 or 0 because the hash takes floats.
    f.add(tuning.brakeTorque)
        .add(tuning.handbrakeTorque)
        .add(tuning.engineBrakeTorque)
        .add(tuning.steerAngle)
        .add(tuning.highSpeedSteerAngle)
        .add(tuning.steerSpeed)
        .add(tuning.antiRoll)
        .add(tuning.downforce)
        .add(tuning.airDrag)
        .add(tuning.handbrakeGrip)
        .add(tuning.skidSteer ? 1.0f : 0.0f)
        .add(tuning.skidSteerTorque)
        .add(tuning.turnTorque)
        .add(tuning.maxTurnRate)
        .add(tuning.centreOfMass);
    return f.value();
}

} // namespace tw::kits
