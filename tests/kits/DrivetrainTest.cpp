/*
 * Exercises the engine torque curve, the automatic gearbox, the pedal logic and the speed limiter
 * without any physics: pedals, road speed and wheel rpm are fed straight into the drivetrain's
 * update. The drivetrain remembers its gear and direction between updates, so many tests first
 * bring it into the state they need and then check one further update. Each test case gets a fresh
 * fixture and so starts again in the lowest gear, going forward.
 */
#include "kits/vehicle/Drivetrain.h"

#include <gtest/gtest.h>

namespace tw::kits {
namespace {

constexpr float kStep = 0.02f;

struct CurveCase {
    float rpm;
    float torque;
};

class TorqueCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(TorqueCurve, InterpolatesBetweenPointsAndHoldsTheEnds) {
    const std::vector<Vec2> curve{{1000.0f, 200.0f}, {3000.0f, 400.0f}, {5000.0f, 300.0f}};
    EXPECT_FLOAT_EQ(torqueAt(curve, GetParam().rpm), GetParam().torque);
}

// 4500 rpm is three quarters of the way from 3000 to 5000, so the torque is 400 - 0.75 x 100 =
// 325. The cases at 0 and 9000 rpm lie outside the points and take the torque of the nearest end.
INSTANTIATE_TEST_SUITE_P(Points, TorqueCurve,
                         ::testing::Values(CurveCase{0.0f, 200.0f}, CurveCase{1000.0f, 200.0f},
                                           CurveCase{2000.0f, 300.0f}, CurveCase{3000.0f, 400.0f},
                                           CurveCase{4500.0f, 325.0f}, CurveCase{9000.0f, 300.0f}));

TEST(TorqueCurveEdges, EmptyCurveGivesNoTorque) {
    EXPECT_EQ(torqueAt({}, 2000.0f), 0.0f);
}

class Gearbox : public ::testing::Test {
protected:
    // Wheel rpm at which the engine turns `engineRpm` in `gear`.
    float wheelRpmFor(float engineRpm, int gear) const {
        // The engine turns at wheel rpm times gear ratio times final drive; this is the inverse.
        // Gears count from 0, the lowest.
        return engineRpm / (tuning.gearRatios[static_cast<std::size_t>(gear)] * tuning.finalDrive);
    }
    // Runs long enough for any shift under way to finish.
    Drivetrain::Output hold(float throttle, float brake, float speed, float wheelRpm,
                            float seconds = 1.0f) {
        Drivetrain::Output out;
        for (float t = 0.0f; t < seconds; t += kStep) {
            out = drive.update(throttle, brake, speed, wheelRpm, kStep);
        }
        return out;
    }

    // Has to stay declared before the drivetrain: members are built in declaration order, and the
    // drivetrain is constructed from this.
    DrivetrainTuning tuning;
    Drivetrain drive{tuning};
};

TEST_F(Gearbox, ShiftsUpPastTheShiftPointAndCutsDriveWhileShifting) {
    const float rpm = wheelRpmFor(tuning.shiftUpRpm + 200.0f, 0);
    // A single update only begins the shift, which is where the drive is cut. The hold below then
    // runs about 50 updates, enough to complete it.
    const Drivetrain::Output first = drive.update(1.0f, 0.0f, 30.0f, rpm, kStep);
    EXPECT_TRUE(first.shifting);
    EXPECT_EQ(first.driveTorque, 0.0f);
    const Drivetrain::Output settled = hold(1.0f, 0.0f, 30.0f, rpm);
    EXPECT_EQ(settled.gear, 1);
    EXPECT_FALSE(settled.shifting);
    EXPECT_GT(settled.driveTorque, 0.0f);
}

TEST_F(Gearbox, ShiftsDownWhenTheEngineLabours) {
    // Gets into gear 1 first, because from gear 0 there is no lower gear to drop to.
    hold(1.0f, 0.0f, 30.0f, wheelRpmFor(tuning.shiftUpRpm + 200.0f, 0));
    ASSERT_EQ(drive.gear(), 1);
    const Drivetrain::Output out =
        hold(0.5f, 0.0f, 10.0f, wheelRpmFor(tuning.shiftDownRpm - 300.0f, 1));
    EXPECT_EQ(out.gear, 0);
}

TEST_F(Gearbox, StaysInTopGearAtTheTop) {
    const int top = static_cast<int>(tuning.gearRatios.size()) - 1;
    for (int gear = 0; gear < top; ++gear) {
        // The wheel rpm is worked out afresh for the gear engaged at that moment, so each pass
        // crosses one shift point and moves up one gear.
        hold(1.0f, 0.0f, 50.0f, wheelRpmFor(tuning.shiftUpRpm + 100.0f, gear));
    }
    EXPECT_EQ(drive.gear(), top);
    EXPECT_EQ(hold(1.0f, 0.0f, 50.0f, wheelRpmFor(tuning.shiftUpRpm + 100.0f, top)).gear, top);
}

TEST_F(Gearbox, LaunchRevsTheEngineAboveIdle) {
    // With the wheels at rest the gear ratios alone would give an engine speed of zero. Throttle
    // has to lift it above idle, and releasing the pedal has to bring it back to exactly idle.
    const Drivetrain::Output out = drive.update(1.0f, 0.0f, 0.0f, 0.0f, kStep);
    EXPECT_GT(out.engineRpm, tuning.idleRpm);
    EXPECT_GT(out.driveTorque, 0.0f);
    EXPECT_EQ(drive.update(0.0f, 0.0f, 0.0f, 0.0f, kStep).engineRpm, tuning.idleRpm);
}

struct PedalCase {
    const char* name;
    float speed; // km/h along the nose
    bool startReversing;
    float throttle;
    float brake;
    bool reversing; // afterwards
    float drive;    // sign of the drive torque: 1, 0, -1
    float serviceBrake;
};

// Adds only the parameter interface, since the gearbox fixture is already a test class;
// TestWithParam would bring in that base a second time.
class Pedals : public Gearbox, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(Pedals, SelectReverseAtAStandstillAndSwapRoles) {
    const PedalCase& c = GetParam();
    if (c.startReversing) {
        // One update with the brake pressed at a standstill selects reverse. The assertion ends
        // the case if it did not, as the rest would then test the wrong direction.
        drive.update(0.0f, 1.0f, 0.0f, 0.0f, kStep);
        ASSERT_TRUE(drive.reversing());
    }
    const Drivetrain::Output out = drive.update(c.throttle, c.brake, c.speed, 0.0f, kStep);
    EXPECT_EQ(out.reversing, c.reversing);
    // Reduced to its sign, so the table holds whatever torque the tuning yields.
    EXPECT_EQ(out.driveTorque > 0.0f ? 1.0f : (out.driveTorque < 0.0f ? -1.0f : 0.0f), c.drive);
    EXPECT_FLOAT_EQ(out.brake, c.serviceBrake);
}

// In reverse the pedals trade places. At -5 km/h a brake of 0.6 drives backwards and leaves the
// service brake at 0, while at -10 km/h full throttle comes out as a service brake of 1 with no
// drive. Pressing both pedals at rest does not select reverse.
INSTANTIATE_TEST_SUITE_P(
    Table, Pedals,
    ::testing::Values(
        PedalCase{"BrakeWhileMovingBrakes", 40.0f, false, 0.0f, 1.0f, false, 0.0f, 1.0f},
        PedalCase{"BrakeAtRestReverses", 0.0f, false, 0.0f, 1.0f, true, -1.0f, 0.0f},
        PedalCase{"BothPedalsAtRestStayForward", 0.0f, false, 1.0f, 1.0f, false, 1.0f, 1.0f},
        PedalCase{"ThrottleInReverseBrakesWhileBacking", -10.0f, true, 1.0f, 0.0f, true, 0.0f,
                  1.0f},
        PedalCase{"ThrottleInReverseAtRestGoesForward", 0.0f, true, 1.0f, 0.0f, false, 1.0f, 0.0f},
        PedalCase{"BrakeInReverseDrivesBack", -5.0f, true, 0.0f, 0.6f, true, -1.0f, 0.0f}),
    [](const auto& p) { return std::string(p.param.name); });

struct LimitCase {
    const char* name;
    float speed;
    bool reversing;
    bool drives;
};

class Limiter : public Gearbox, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limiter, CutsDriveAtTheTopSpeed) {
    const LimitCase& c = GetParam();
    if (c.reversing) {
        drive.update(0.0f, 1.0f, 0.0f, 0.0f, kStep);
    }
    // The pedal that drives depends on the direction, so the reversing cases press the brake and
    // the others the throttle.
    const Drivetrain::Output out =
        drive.update(c.reversing ? 0.0f : 1.0f, c.reversing ? 1.0f : 0.0f, c.speed, 100.0f, kStep);
    EXPECT_EQ(out.driveTorque != 0.0f, c.drives) << out.driveTorque;
}

// The limits are inclusive: drive is already gone at exactly 120 km/h forward and at exactly 30
// km/h backward.
INSTANTIATE_TEST_SUITE_P(Table, Limiter,
                         ::testing::Values(LimitCase{"BelowTop", 100.0f, false, true},
                                           LimitCase{"AtTop", 120.0f, false, false},
                                           LimitCase{"AboveTop", 130.0f, false, false},
                                           LimitCase{"ReverseBelowItsTop", -20.0f, true, true},
                                           LimitCase{"ReverseAtItsTop", -30.0f, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw::kits
