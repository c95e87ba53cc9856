/*
 * Feeds made-up key, gamepad and touch states to readPlayerInputs and compares the four vehicle
 * inputs it returns. A table row holds the device state, an optional touch state and the expected
 * result, and one test body plays it into an Input of its own, so no key stays pressed from one
 * row to the next. No engine or scene is needed.
 */
#include "kits/vehicle/PlayerInputs.h"

#include "engine/core/Input.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tw::kits {
namespace {

// The table fills this by position and may leave off trailing members, which then stay at rest.
// Reordering the members would silently change what the rows mean.
struct Devices {
    std::vector<const char*> keys;
    float rightTrigger = 0.0f;
    float leftTrigger = 0.0f;
    // Inside the dead zone 0.1 reads as 0, while -0.5 comes through unscaled.
    float stick = 0.0f;
    bool padA = false;
};

struct InputCase {
    const char* what;
    Devices devices;
    std::optional<TouchState> touch;
    VehicleInputs expected;
};

// Puts the two flags last so that most rows can omit them; TouchState itself takes them first.
TouchState touch(float gas, float brake, float steer, float handbrake, bool running = true,
                 bool enabled = true) {
    return {running, enabled, gas, brake, steer, handbrake};
}

class ReadPlayerInputs : public ::testing::TestWithParam<InputCase> {};

// Steering sources add up and are then clamped: right key 1 plus stick 0.8 gives 1, left key -1
// plus touch 0.5 gives -0.5. The throttle takes the stronger source instead, so key 1 against
// touch 0.4 gives 1.
TEST_P(ReadPlayerInputs, CombinesTheDevices) {
    const InputCase& c = GetParam();
    Input in;
    for (const char* key : c.devices.keys) {
        in.pressKey(key);
    }
    in.setGamepadAxis("righttrigger", c.devices.rightTrigger);
    in.setGamepadAxis("lefttrigger", c.devices.leftTrigger);
    in.setGamepadAxis("leftx", c.devices.stick);
    if (c.devices.padA) {
        in.pressGamepadButton("a");
    }
    const VehicleInputs v = readPlayerInputs(in, c.touch);
    EXPECT_FLOAT_EQ(v.throttle, c.expected.throttle);
    EXPECT_FLOAT_EQ(v.brake, c.expected.brake);
    EXPECT_FLOAT_EQ(v.steer, c.expected.steer);
    EXPECT_FLOAT_EQ(v.handbrake, c.expected.handbrake);
}

// Expected inputs: {throttle, brake, steer, handbrake}.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadPlayerInputs,
    ::testing::Values(
        InputCase{"Nothing", {}, std::nullopt, {0, 0, 0, 0}},
        InputCase{"ArrowKeys", {{"up", "left"}}, std::nullopt, {1, 0, -1, 0}},
        InputCase{"LetterKeys", {{"s", "d", "space"}}, std::nullopt, {0, 1, 1, 1}},
        InputCase{"BothSidesCancel", {{"left", "right"}}, std::nullopt, {0, 0, 0, 0}},
        InputCase{
            "TriggersAndStick", {{}, 0.6f, 0.3f, -0.5f}, std::nullopt, {0.6f, 0.3f, -0.5f, 0}},
        InputCase{"StickInsideTheDeadZone", {{}, 0, 0, 0.1f}, std::nullopt, {0, 0, 0, 0}},
        InputCase{"PadAIsTheHandBrake", {{}, 0, 0, 0, true}, std::nullopt, {0, 0, 0, 1}},
        InputCase{"KeyAndStickClampTogether", {{"right"}, 0, 0, 0.8f}, std::nullopt, {0, 0, 1, 0}},
        InputCase{
            "TouchAddsToTheKeys", {{"left"}}, touch(0.4f, 0.2f, 0.5f, 0), {0.4f, 0.2f, -0.5f, 0}},
        InputCase{"TheStrongerOfKeyAndTouch", {{"up"}}, touch(0.4f, 0, 0, 0), {1, 0, 0, 0}},
        InputCase{"ControlsHeldOffHoldTheKeysOff",
                  {{"up", "left"}, 1.0f},
                  touch(0, 0, 0, 0, true, false),
                  {0, 0, 0, 0}},
        InputCase{"ControlsNotRunningHoldEverythingOff",
                  {{"up"}},
                  touch(0.7f, 0, 0.3f, 0, false),
                  {0, 0, 0, 0}},
        // After the run the reported hand brake is full, even from controls that stopped.
        InputCase{"GameOverHandBrakeAlwaysCounts",
                  {{"up"}},
                  touch(0, 0, 0, 1.0f, false, false),
                  {0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<InputCase>& p) { return std::string(p.param.what); });

} // namespace
} // namespace tw::kits
