/*
 * Runs computer-driven vehicles through a real physics scene and checks that they follow a route.
 * The shared fixture builds a hilly terrain and a loop of waypoints from one height function, so
 * the route lies on the ground. Each test spawns a vehicle above the first waypoint, adds the
 * driver component, hands it a route and then steps the scene. The results are read from the
 * driver's follower and from the car itself.
 */
#include "kits/vehicle/AIDriver.h"

#include "KitScene.h"
#include "kits/vehicle/WaypointsContainer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw::kits {
namespace {

float hills(float x, float z) {
    return 1.5f * std::sin(0.1f * x) * std::cos(0.08f * z) + 0.2f * std::sin(0.7f * x + 0.5f * z);
}

class AIDriverScene : public test::KitScene {
protected:
    AIDriverScene() {
        // Rolling hills, 400 m square around the origin.
        constexpr int kSamples = 161;
        constexpr float kSize = 400.0f;
        // 161 samples make 160 cells, so each cell is 400 / 160 = 2.5 m wide.
        const float cell = kSize / static_cast<float>(kSamples - 1);
        std::vector<float> heights;
        for (int r = 0; r < kSamples; ++r) {
            for (int c = 0; c < kSamples; ++c) {
                heights.push_back(hills(-0.5f * kSize + static_cast<float>(c) * cell,
                                        -0.5f * kSize + static_cast<float>(r) * cell));
            }
        }
        // The terrain starts at its corner, so moving it by half its size lines sample (0, 0) up
        // with world (-200, -200), where its height was taken.
        SceneObject& g = h.create("Terrain");
        g.transform().setPosition(Vec3(-0.5f * kSize, 0.0f, -0.5f * kSize));
        g.addComponent<TerrainCollider>().setHeights(kSamples, kSamples, Vec2(cell), heights);

        SceneObject& r = h.create("Route");
        route = &r.addComponent<WaypointsContainer>();
        // A rounded loop of about 90 x 60 m.
        const std::vector<Vec2> points{{0, 0},   {0, 30}, {10, 45},  {30, 52},  {50, 45},
                                       {60, 30}, {60, 0}, {50, -15}, {30, -22}, {10, -15}};
        for (const Vec2& p : points) {
            SceneObject& w = h.create("Waypoint", &r);
            // Every point moves 30 m left: {0, 0} becomes world x = -30, z = 0, and its height is
            // taken there too.
            w.transform().setPosition(Vec3(p.x - 30.0f, hills(p.x - 30.0f, p.y), p.y));
        }
    }

    WaypointsContainer* route = nullptr;
};

struct LapCase {
    const char* vehicle;
    float maxSpeed;
    float limitSeconds; // for two laps
};

class AIDriverLaps : public AIDriverScene, public ::testing::WithParamInterface<LapCase> {};

TEST_P(AIDriverLaps, FinishesTheLoopOverHillsInsideTheLane) {
    const LapCase& c = GetParam();
    const Vec3 start = route->transform().child(0).position() + Vec3(0, 1.5f, 0);
    CarController& car = vehicle(c.vehicle, start);
    AIDriver& driver = car.object().addComponent<AIDriver>();
    driver.tuning.maxSpeed = c.maxSpeed;
    driver.setWaypointsContainer(route);
    float worst = 0.0f;
    float lowestUp = 1.0f;
    float fastest = 0.0f;
    float t = 0.0f;
    // Ends at two laps or at the time limit, so a driver that gets stuck fails the lap check
    // instead of hanging the test.
    for (; t < c.limitSeconds && driver.follower().laps() < 2; t += 0.02f) {
        h.step();
        // The car starts 1.5 m up in the air, so its first two seconds don't count against the
        // lane.
        if (t > 2.0f) {
            worst = std::max(worst, std::abs(driver.follower().lastProjection().lateral));
        }
        lowestUp = std::min(lowestUp, car.transform().up().y);
        fastest = std::max(fastest, car.speed);
    }
    EXPECT_EQ(driver.follower().laps(), 2) << c.vehicle << " after " << t << " s";
    EXPECT_LT(worst, 3.0f) << c.vehicle;
    // The y of the up vector is the cosine of the tilt: 0.8 allows about 37 degrees.
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_LT(fastest, c.maxSpeed + 3.0f);
    EXPECT_FALSE(car.canControl);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AIDriverLaps,
                         ::testing::Values(LapCase{"PlainTruck", 60.0f, 70.0f},
                                           LapCase{"PickUpTruck", 70.0f, 60.0f},
                                           LapCase{"Tank", 40.0f, 90.0f},
                                           LapCase{"ModelTruck", 55.0f, 80.0f},
                                           LapCase{"ArmyTruck", 60.0f, 70.0f}),
                         [](const auto& p) { return std::string(p.param.vehicle); });

TEST_F(AIDriverScene, AStoppedDriverHoldsItsCar) {
    CarController& car =
        vehicle("PickUpTruck", route->transform().child(0).position() + Vec3(0, 1.5f, 0));
    AIDriver& driver = car.object().addComponent<AIDriver>();
    driver.setWaypointsContainer(route);
    h.runFor(5.0);
    // Without real speed first, the stop below would prove nothing.
    ASSERT_GT(car.speed, 15.0f);
    driver.stopped = true;
    h.runFor(5.0);
    EXPECT_LT(car.speed, 0.5f);
    EXPECT_FALSE(car.reversing);
}

TEST_F(AIDriverScene, ARouteFromCodeTakesOverFromTheContainer) {
    CarController& car = vehicle("PickUpTruck", Vec3(-30, hills(-30, 0) + 1.5f, 0));
    AIDriver& driver = car.object().addComponent<AIDriver>();
    driver.setWaypointsContainer(route);
    // Straight off to the left, an open route that ends 60 m away.
    const Vec3 end(-90.0f, hills(-90, 0), 0.0f);
    // Set after the container, so the follower must drop the loop for this route.
    driver.setRoute(Route({{car.transform().position()}, {end}}, false));
    h.runFor(20.0);
    EXPECT_TRUE(driver.follower().arrived());
    EXPECT_LT(glm::length(Vec2(car.transform().position().x - end.x, car.transform().position().z)),
              8.0f);
    EXPECT_LT(car.speed, 1.0f);
}

} // namespace
} // namespace tw::kits
