/*
 * Ties the names used in stored vehicle data to the members of the two tuning structs. The
 * drivetrain values are described on their own and then nested in the vehicle's description as a
 * single field.
 */
#include "kits/vehicle/VehicleTuning.h"

#include "engine/core/TypeInfo.h"

namespace tw::kits {

// The strings are the names the data uses, so changing one cuts existing data off from its value,
// while a member can be renamed freely if its string stays.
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

// Each data member of the struct is listed, and a new one needs its own entry here before a
// template can set it. The drivetrain's values sit one level down, under its own name.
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
