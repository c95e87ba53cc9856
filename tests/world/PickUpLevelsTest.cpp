/*
 * Checks the game's own levels as loaded by GameScene: first how their pick-up zones, vehicles and
 * texts are set up, then whether a run through each zone works. The PickUpLevelsTest cases share
 * one scene of level 1 and inspect the other levels inside it. The free-mode test and the
 * PickUpHandOver cases load their own scene, and the latter let the autopilot drive to the zone,
 * wait for the cargo and go on. Both kinds leave static game state behind, so they reset it when
 * they are done.
 */
#include "../level/LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelRun.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"
#include "world/GoodsBehaviourController.h"
#include "world/MissionStatementController.h"
#include "world/PassengersSitting.h"
#include "world/PickPassengers.h"
#include "world/PickPeople.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Decides which zone class a level must have: PickPeople for these two goods types, PickPassengers
// for the rest.
bool boardsSoldiers(const Level& level) {
    return level.goodType == MConstants::GOODS_TYPES::SOLDIERS ||
           level.goodType == MConstants::GOODS_TYPES::SOLDIER;
}

// The first stop of the route, stored as an index into its points. The calls to at() throw on a
// route with no stops or a bad index, so such a level fails its test instead of giving a random
// point.
Vec2 stopPoint(const Level& level) {
    const LevelRoute& route = *level.object().getComponent<LevelRoute>();
    return route.points.at(static_cast<std::size_t>(route.stopPoints.at(0)));
}

// Drops the height, so distances to route points, which have only x and z, are measured on the
// ground plane.
Vec2 flat(const SceneObject& object) {
    const Vec3 at = object.transform().position();
    return {at.x, at.z};
}

// Standing on the terrain, neither in the air nor under it.
testing::AssertionResult onTheGround(const SceneObject& object) {
    const Vec3 at = object.transform().position();
    const float ground = LevelTerrain::instance->heightAt(at.x, at.z);
    // Allows 5 cm either way. The terrain is asked for its height at the object's own x and z, so
    // slopes do not matter.
    if (std::abs(at.y - ground) < 0.05f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << object.path() << " at height " << at.y << ", the ground at " << ground;
}

// The cargo models showing on the player's vehicle, by goods type.
std::vector<int> cargoShown() {
    const kits::CarController* car = PlayerVehicleManager::instance->playerVehicle();
    const auto* goods = car->object().getComponentInChildren<GoodsBehaviourController>();
    std::vector<int> shown;
    for (std::size_t k = 0; k < goods->GoodsItemList.size(); ++k) {
        // Reads each model's own switch, so the result lists what the game selected.
        if (goods->GoodsItemList[k]->activeSelf()) {
            shown.push_back(static_cast<int>(k));
        }
    }
    return shown;
}

// Loading happens once for the suite, so its tests work on the same objects and must leave them as
// the others expect; the fade test therefore switches its image off at the end.
class PickUpLevelsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { scene_ = std::make_unique<test::GameScene>(1); }
    static void TearDownTestSuite() {
        // The static pointer would otherwise keep the scene alive until the program ends. The
        // scene goes first and the game state is reset after it.
        scene_.reset();
        test::resetGameState();
    }
    static std::unique_ptr<test::GameScene> scene_;
};

std::unique_ptr<test::GameScene> PickUpLevelsTest::scene_;

TEST_F(PickUpLevelsTest, EachPickUpLevelHasItsZoneAtItsStopPoint) {
    ASSERT_TRUE(scene_->loaded());
    int loading = 0;
    int boarding = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const Level& level = *LevelsManager::instance->level(n);
        // The argument true asks for inactive objects too, since levels that are not being played
        // are searched as well.
        const auto loads = level.object().getComponentsInChildren<PickPassengers>(true);
        const auto boards = level.object().getComponentsInChildren<PickPeople>(true);
        if (!level.isPickUpLevel) {
            EXPECT_TRUE(loads.empty() && boards.empty()) << n;
            continue;
        }
        ASSERT_EQ(loads.size() + boards.size(), 1u) << n;
        // ASSERT, not EXPECT: together with the check above it guarantees that the list read below
        // has its one element.
        ASSERT_EQ(boards.size(), boardsSoldiers(level) ? 1u : 0u) << n;
        // The cast gives both branches the common base type, which the conditional needs to yield
        // a reference to either zone.
        const Component& zone =
            boards.empty() ? static_cast<const Component&>(*loads[0]) : *boards[0];
        EXPECT_LT(glm::length(flat(zone.object()) - stopPoint(level)), 0.1f) << n;
        if (!loads.empty()) {
            ++loading;
            const PickPassengers& load = *loads[0];
            ASSERT_TRUE(load.GoodsToPick && load.innerCam && load.pickPointImg) << n;
            EXPECT_NE(load.innerCam->getComponent<Camera>(), nullptr) << n;
            // The stock at the depot is the level's own cargo.
            const char* names[] = {"Drums", "Missiles", "WeaponBoxes"};
            for (const Transform* child : load.GoodsToPick->transform().children()) {
                const std::string& name = child->object().name();
                if (name == "Pallet") {
                    continue;
                }
                // The names stand in goods-type order, so a level of type 2 must show WeaponBoxes
                // and hide Drums and Missiles. The index stays inside the three names because
                // soldier levels were sent to the other zone class above.
                EXPECT_EQ(child->object().activeSelf(),
                          name == names[static_cast<int>(level.goodType)])
                    << n << " " << name;
            }
            EXPECT_TRUE(onTheGround(*load.GoodsToPick));
            continue;
        }
        ++boarding;
        const PickPeople& board = *boards[0];
        ASSERT_TRUE(board.parkPosition && board.innerCam && board.pickPointImg) << n;
        EXPECT_LT(glm::length(flat(*board.parkPosition) - stopPoint(level)), 0.1f) << n;
        ASSERT_FALSE(board.passenger.empty()) << n;
        // One soldier for SOLDIER and four for SOLDIERS, the only two types that get this far.
        EXPECT_EQ(board.passenger.size(),
                  level.goodType == MConstants::GOODS_TYPES::SOLDIER ? 1u : 4u)
            << n;
        for (const Handle<PassengersSitting>& soldier : board.passenger) {
            ASSERT_TRUE(soldier) << n;
            EXPECT_TRUE(soldier->object().activeSelf()) << n;
            EXPECT_TRUE(onTheGround(soldier->object()));
            ASSERT_EQ(soldier->tt.size(), 2u) << n;
            for (const Handle<SceneObject>& waypoint : soldier->tt) {
                ASSERT_TRUE(waypoint) << n;
                EXPECT_TRUE(onTheGround(*waypoint));
            }
            // The last waypoint is beside the parked vehicle, clear of its body.
            const float apart = glm::length(flat(*soldier->tt.back()) - flat(*board.parkPosition));
            EXPECT_GT(apart, 2.0f) << n;
            EXPECT_LT(apart, 4.0f) << n;
        }
    }
    // Guards the loop itself: if no level counted as a pick-up level, the checks above would pass
    // without looking at one. Two and three make the five levels listed for PickUpHandOver, so a
    // new pick-up level changes both places.
    EXPECT_EQ(loading, 2);
    EXPECT_EQ(boarding, 3);
}

TEST_F(PickUpLevelsTest, EveryVehicleCarriesAModelOfEveryGoodsType) {
    for (const auto& vehicle : PlayerVehicleManager::instance->selectableVehicles) {
        ASSERT_TRUE(vehicle);
        const auto* goods =
            vehicle->object().getComponentInChildren<GoodsBehaviourController>(true);
        ASSERT_NE(goods, nullptr) << vehicle->object().name();
        // One model for each goods type, since the type is the index into this list; a missing
        // entry would shift the cargo shown.
        ASSERT_EQ(goods->GoodsItemList.size(), 5u) << vehicle->object().name();
        for (const Handle<SceneObject>& model : goods->GoodsItemList) {
            ASSERT_TRUE(model) << vehicle->object().name();
            EXPECT_FALSE(model->activeSelf()) << model->path();
            // An object without a single component would count as a model but show nothing on the
            // vehicle.
            EXPECT_FALSE(model->getComponentsInChildren<Component>(true).empty()) << model->path();
        }
    }
}

// Level 1 delivers weapon boxes: they are on the truck from the start, and the panel says so.
TEST_F(PickUpLevelsTest, ADeliveryStartsLoadedWithTheLevelsMission) {
    scene_->harness().step();
    EXPECT_EQ(cargoShown(), std::vector<int>{2});
    const auto* mission = scene_->engine().findObjectOfType<MissionStatementController>();
    ASSERT_NE(mission, nullptr);
    ASSERT_FALSE(mission->missionText.empty());
    EXPECT_EQ(mission->missionText[0]->text, LevelsManager::current()->MissionInfo);
}

// The hand-overs' fade is black, lets the touches through and is clear again in 0.8 s, each time
// it is switched on.
TEST_F(PickUpLevelsTest, TheHandOverFadeIsBlackAndClearsItself) {
    Harness& h = scene_->harness();
    SceneObject* fade = HudMenuManager::instance->blackImage.get();
    ASSERT_NE(fade, nullptr);
    auto* image = fade->getComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget);
    // Two rounds show that the fade starts over at full black on each activation and does not stay
    // clear after the first.
    for (int shown = 0; shown < 2; ++shown) {
        // Switched off first, so that the next line is a real activation even if the image was
        // already on.
        fade->setActive(false);
        fade->setActive(true);
        h.step();
        EXPECT_EQ(Vec3(image->color), Vec3(0.0f));
        EXPECT_NEAR(image->color.a, 1.0f, 0.01f);
        // After 0.5 of the 0.8 s a steady fade stands near 0.37; the wide limits only rule out one
        // that jumps or has not begun.
        h.runFor(0.5);
        EXPECT_GT(image->color.a, 0.2f);
        EXPECT_LT(image->color.a, 0.8f);
        // Brings the total to just over 0.85 s, past the end, where the alpha must be exactly 0.
        h.runFor(0.35);
        EXPECT_EQ(image->color.a, 0.0f);
    }
    fade->setActive(false);
}

TEST(PickUpFreeMode, NoCargoAndTheFreeRoamsMission) {
    // Level 6 has a pick-up zone when played as a level, so finding none here shows that free mode
    // leaves it out.
    test::GameScene scene(6, true);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    EXPECT_TRUE(cargoShown().empty());
    EXPECT_TRUE(scene.engine().findObjectsOfType<PickPassengers>().empty());
    const auto* mission = scene.engine().findObjectOfType<MissionStatementController>();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->missionText[0]->text, "驾驶军用车辆探索军事基地。避免碰到地雷和士兵！");
    // This test has no fixture to do it.
    test::resetGameState();
}

class PickUpHandOver : public testing::TestWithParam<int> {
protected:
    // Runs after the test's own scene is destroyed, and also when an assertion ended the test
    // early, so the next level starts from clean static state.
    void TearDown() override { test::resetGameState(); }
};

// The autopilot stops in the level's zone, the hand-over runs, the level's cargo is on board and
// the vehicle drives on.
TEST_P(PickUpHandOver, TheAutopilotLoadsInTheZoneAndDrivesOn) {
    const int n = GetParam();
    test::GameScene scene(n);
    ASSERT_TRUE(scene.loaded());
    Engine& engine = scene.engine();
    const Level& level = *LevelsManager::current();
    // Switched on before the first step, so the autopilot drives from the start.
    ASSERT_TRUE(level::enableAutopilot(engine));
    scene.harness().step();
    EXPECT_TRUE(cargoShown().empty());
    // Returns from inside the loops at the first zone found, which is enough because a pick-up
    // level has exactly one, of one class or the other. With none active it gives false and the
    // wait runs out.
    const auto completed = [&] {
        for (const auto* zone : engine.findObjectsOfType<PickPassengers>()) {
            return zone->check;
        }
        for (const auto* zone : engine.findObjectsOfType<PickPeople>()) {
            return zone->check;
        }
        return false;
    };
    ASSERT_TRUE(scene.harness().runUntil(completed, 200.0)) << n;
    // Completion alone must not load the vehicle; the cargo comes with the hand-over that the next
    // wait covers.
    EXPECT_TRUE(cargoShown().empty()) << n;
    ASSERT_TRUE(scene.harness().runUntil([] { return MConstants::isPassengerPicked; }, 15.0)) << n;
    EXPECT_EQ(cargoShown(), std::vector<int>{static_cast<int>(level.goodType)}) << n;
    const kits::CarController* car = PlayerVehicleManager::instance->playerVehicle();
    // A body left kinematic or constrained would not drive on, and naming the cause here is
    // clearer than the missing distance below.
    EXPECT_FALSE(car->rigidbody()->isKinematic()) << n;
    EXPECT_EQ(car->rigidbody()->constraints(), 0) << n;
    const double before = level::distanceTravelled(engine);
    scene.harness().runFor(5.0);
    // More than 20 in 5 s is an average above 4 per second, more than a vehicle rolling out of the
    // zone by chance.
    EXPECT_GT(level::distanceTravelled(engine) - before, 20.0) << n;
    EXPECT_FALSE(level::readRunResult(engine).resultShown) << n;
}

INSTANTIATE_TEST_SUITE_P(PickUpLevels, PickUpHandOver, testing::Values(2, 6, 8, 10, 12));

} // namespace
} // namespace tw
