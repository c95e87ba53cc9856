#include "KitScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::kits {
namespace {

struct TemplateCase {
    const char* name;
    float topLow;  // km/h the top speed must reach
    float topHigh; // and never pass
    float toFifty; // seconds from rest to 50 km/h at most (0: it never gets there)
};

std::string caseName(const ::testing::TestParamInfo<TemplateCase>& p) {
    return p.param.name;
}

const TemplateCase kTemplates[] = {
    {"PlainTruck", 85.0f, 91.0f, 14.0f}, {"PickUpTruck", 122.0f, 131.0f, 8.0f},
    {"Tank", 45.0f, 51.0f, 0.0f},        {"ModelTruck", 75.0f, 81.0f, 18.0f},
    {"ArmyTruck", 95.0f, 101.0f, 14.0f},
};

class VehicleTemplate : public test::KitScene, public ::testing::WithParamInterface<TemplateCase> {
protected:
    // Drives with the keyboard: holds `key` for `seconds`, calling `each` every frame.
    template <class Each> void hold(const char* key, float seconds, Each&& each) {
        h.pressKey(key);
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            h.step();
            each(t);
        }
        h.releaseKey(key);
    }
};

TEST_P(VehicleTemplate, AcceleratesHoldsItsTopSpeedAndBrakesToRest) {
    const TemplateCase& c = GetParam();
    ground(1500.0f);
    CarController& car = vehicle(c.name, Vec3(0, 1.5f, -1200.0f));
    car.canControl = true;
    h.step(50); // settle on the suspension
    ASSERT_NE(car.dynamics(), nullptr);
    EXPECT_LT(car.speed, 0.5f);

    float toFifty = -1.0f;
    float low = 1e9f;
    float high = 0.0f;
    hold("up", 50.0f, [&](float t) {
        if (toFifty < 0.0f && car.speed >= 50.0f) {
            toFifty = t;
        }
        if (t > 40.0f) {
            low = std::min(low, car.speed);
            high = std::max(high, car.speed);
        }
    });
    if (c.toFifty > 0.0f) {
        ASSERT_GT(toFifty, 0.0f);
        EXPECT_LT(toFifty, c.toFifty);
    }
    EXPECT_GT(low, c.topLow);
    EXPECT_LT(high, c.topHigh);
    EXPECT_EQ(car.brakeInput, 0.0f);
    const Transform& body = car.transform();
    EXPECT_GT(body.up().y, 0.99f);
    EXPECT_NEAR(std::abs(body.forward().z), 1.0f, 0.01f);

    // From its top speed to a standstill, braking hard and straight.
    const Vec3 start = body.position();
    float reported = 0.0f;
    float stopped = -1.0f;
    Vec3 rest{0.0f};
    hold("down", 15.0f, [&](float t) {
        reported = std::max(reported, car.brakeInput);
        if (stopped < 0.0f && car.forwardSpeed() < 0.5f) {
            stopped = t;
            rest = body.position();
        }
    });
    ASSERT_GT(stopped, 0.0f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
    // Still holding the brake at a standstill, it has begun to back up.
    EXPECT_TRUE(car.reversing);
    EXPECT_LT(car.forwardSpeed(), -5.0f);
    const float v = c.topLow / 3.6f;
    const float distance = glm::length(rest - start);
    // At least half a g and no more than grip allows: between v²/2g and v²/g.
    EXPECT_LT(distance, v * v / 9.81f) << c.name;
    EXPECT_GT(distance, 0.8f * v * v / (2.0f * 9.81f)) << c.name;
}

TEST_P(VehicleTemplate, IgnoresThePlayerWithControlInputOff) {
    ground();
    CarController& car = vehicle(GetParam().name, Vec3(0, 1.5f, 0));
    car.canControl = false;
    h.step(50);
    const Vec3 start = car.transform().position();
    hold("up", 3.0f, [](float) {});
    EXPECT_LT(car.speed, 0.5f);
    EXPECT_EQ(car.throttleInput, 0.0f);
    EXPECT_LT(glm::length(car.transform().position() - start), 0.2f);
    // Switched on, the same key drives it.
    car.canControl = true;
    hold("up", 3.0f, [](float) {});
    EXPECT_GT(car.speed, 10.0f);
}

TEST_P(VehicleTemplate, ClimbsAStiffSlope) {
    ground();
    // An 18 degree ramp rising along +Z, 70 m long.
    const float angle = glm::radians(18.0f);
    const float run = 70.0f;
    box("Ramp", Vec3(0.0f, 0.5f * run * std::tan(angle) - 0.6f, 30.0f + 0.5f * run),
        Vec3(30.0f, 1.0f, run / std::cos(angle)), glm::angleAxis(-angle, kRight));
    CarController& car = vehicle(GetParam().name, Vec3(0, 1.5f, 0));
    car.canControl = true;
    float highest = 0.0f;
    float lowestUp = 1.0f;
    hold("up", 30.0f, [&](float) {
        // Over the top the ramp ends in a drop; only the climb counts.
        if (car.transform().position().z < 25.0f + run) {
            highest = std::max(highest, car.transform().position().y);
            lowestUp = std::min(lowestUp, car.transform().up().y);
        }
    });
    EXPECT_GT(highest, 0.8f * run * std::tan(angle)) << GetParam().name;
    EXPECT_GT(lowestUp, 0.85f);
}

TEST_P(VehicleTemplate, RidesOverBumpsWithoutTurningOver) {
    ground();
    // Logs across the way every 12 m, alternately skewed.
    for (int i = 0; i < 12; ++i) {
        const float skew = (i % 2 == 0 ? 1.0f : -1.0f) * glm::radians(15.0f);
        box("Log" + std::to_string(i), Vec3(0.0f, 0.0f, 25.0f + 12.0f * static_cast<float>(i)),
            Vec3(14.0f, 0.3f, 0.5f), glm::angleAxis(skew, kUp));
    }
    CarController& car = vehicle(GetParam().name, Vec3(0, 1.5f, 0));
    car.canControl = true;
    float lowestUp = 1.0f;
    hold("up", 14.0f, [&](float) { lowestUp = std::min(lowestUp, car.transform().up().y); });
    EXPECT_GT(lowestUp, 0.8f) << GetParam().name;
    EXPECT_GT(car.transform().position().z, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Templates, VehicleTemplate, ::testing::ValuesIn(kTemplates), caseName);

using Turning = test::KitScene;

TEST_F(Turning, TankTurnsNearlyOnTheSpotAndTrucksDoNot) {
    ground();
    struct Turn {
        const char* name;
        float radius; // of the circle driven at full lock from rest
    };
    std::vector<Turn> turns;
    for (const char* name : {"Tank", "PlainTruck"}) {
        CarController& car =
            vehicle(name, Vec3(std::string(name) == "Tank" ? -60.0f : 60.0f, 1.5f, 0));
        car.canControl = true;
        h.step(50);
        const Vec3 start = car.transform().position();
        h.pressKey("right");
        h.pressKey("up");
        float farthest = 0.0f;
        for (int i = 0; i < 250; ++i) {
            h.step();
            farthest = std::max(farthest, glm::length(car.transform().position() - start));
        }
        h.releaseKey("right");
        h.releaseKey("up");
        turns.push_back({name, 0.5f * farthest});
        car.canControl = false;
    }
    EXPECT_LT(turns[0].radius, 4.0f); // the tank pivots round its middle
    EXPECT_GT(turns[1].radius, 6.0f); // the truck needs a proper circle
}

} // namespace
} // namespace tw::kits
