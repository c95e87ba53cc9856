/*
 * Checks explosionPush with a force of 100 at the origin. Strength falls in a straight line with
 * the distance from the true centre, while the direction is taken from a centre lowered by the
 * upwards value.
 */
#include "engine/physics/ExplosionPush.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

struct PushCase {
    const char* name;
    float radius;
    float upwards;
    Vec3 body;
    Vec3 expected;
};

class ExplosionPushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(ExplosionPushTest, FallsOffLinearlyAwayFromTheLoweredCentre) {
    const PushCase& c = GetParam();
    const Vec3 push = explosionPush(100.0f, Vec3(0.0f), c.radius, c.upwards, c.body);
    EXPECT_NEAR(push.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(push.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(push.z, c.expected.z, 1e-3f);
}

constexpr float kHalf = 35.35534f; // 50 / sqrt(2)

// With upwards 5 the direction runs from (0, -5, 0) to (5, 0, 0), which is 45 degrees up. The
// distance is still 5 of 10, so a strength of 50 splits into 35.355 on each axis. A radius of 0 or
// less turns the falloff off.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionPushTest,
    ::testing::Values(
        PushCase{"AtTheCentreGoesUp", 10.0f, 0.0f, Vec3(0.0f), Vec3(0, 100, 0)},
        PushCase{"HalfRadiusHalfStrength", 10.0f, 0.0f, Vec3(5, 0, 0), Vec3(50, 0, 0)},
        PushCase{"AtTheRadiusNothing", 10.0f, 0.0f, Vec3(0, 0, 10), Vec3(0.0f)},
        PushCase{"BeyondTheRadiusNothing", 10.0f, 0.0f, Vec3(15, 0, 0), Vec3(0.0f)},
        PushCase{"UpwardModifierLifts", 10.0f, 5.0f, Vec3(5, 0, 0), Vec3(kHalf, kHalf, 0)},
        PushCase{"ModifierDoesNotChangeFalloff", 10.0f, 20.0f, Vec3(0, 0, 10), Vec3(0.0f)},
        PushCase{"ZeroRadiusIsFullStrengthAnywhere", 0.0f, 0.0f, Vec3(0, 0, -1000),
                 Vec3(0, 0, -100)},
        PushCase{"NegativeRadiusIsFullStrengthAnywhere", -1.0f, 0.0f, Vec3(0, 300, 0),
                 Vec3(0, 100, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw
