/*
 * Drives a vehicle into pick-up zones and checks, step by step, how a zone takes it over and gives
 * it back. The scene tests build a MissionScene from a MissionLevel, step the harness once so that
 * the components start, then move bodies and step again. A ring fills while the vehicle is inside;
 * above a mark the zone sets check, holds the vehicle and later frees it with the cargo on board.
 * expectHeld and expectFree compare those two states through holdOf. Progress is also read from
 * the statics MConstants and HudMenuManager::instance, which the running scene changes.
 */
#include "MissionScene.h"

#include "core/MConstants.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "level/HudMenuManager.h"
#include "world/PassengersSitting.h"
#include "world/PickPassengers.h"
#include "world/PickPeople.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::MissionLevel;
using test::MissionScene;
using test::Zone;

// What a held vehicle and its cameras look like, read in one place.
struct Hold {
    bool control;
    bool kinematic;
    int constraints;
    bool mainCamera;
    bool cutCamera;
};

// Looks the objects up afresh on each call and dereferences them unchecked, so the scene must have
// a MainCamera and a zone with a CutCamera. The result is filled by position: the values must stay
// in the order of Hold's fields, as two swapped bools would still compile.
Hold holdOf(MissionScene& scene) {
    SceneObject& car = scene.vehicle();
    const Camera* main = scene.find("MainCamera")->getComponent<Camera>();
    const Camera* cut = scene.find("Levels/Level1/Zone/CutCamera")->getComponent<Camera>();
    return {car.getComponent<kits::CarController>()->canControl,
            car.getComponent<Rigidbody>()->isKinematic(),
            car.getComponent<Rigidbody>()->constraints(), main->enabled(), cut->enabled()};
}

// The kinematic flag is a parameter because the zones differ: the loading zone makes the body
// kinematic, the boarding zone does not. The other four values are the same for both. EXPECT is
// used throughout, so one failing call reports each value that is off, with the moment it was
// read.
void expectHeld(MissionScene& scene, bool kinematic, const char* when) {
    const Hold h = holdOf(scene);
    EXPECT_FALSE(h.control) << when;
    EXPECT_EQ(h.kinematic, kinematic) << when;
    EXPECT_EQ(h.constraints, 26) << when;
    EXPECT_FALSE(h.mainCamera) << when;
    EXPECT_TRUE(h.cutCamera) << when;
}

// The reverse of expectHeld in each field, with the constraints back at 0, so a hand-over that
// restores only part of the vehicle or leaves the cut camera on fails here.
void expectFree(MissionScene& scene, const char* when) {
    const Hold h = holdOf(scene);
    EXPECT_TRUE(h.control) << when;
    EXPECT_FALSE(h.kinematic) << when;
    EXPECT_EQ(h.constraints, 0) << when;
    EXPECT_TRUE(h.mainCamera) << when;
    EXPECT_FALSE(h.cutCamera) << when;
}

// Holds nothing: the scene tests build their own scene, so no vehicle position or ring fill
// carries over from one to the next.
class MissionSceneTest : public testing::Test {};

std::vector<std::string> fieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo& field : type.fields()) {
        names.push_back(field.name);
    }
    return names;
}

// Scene data and the inspection list the zones' fields in their declared order.
TEST_F(MissionSceneTest, TheZonesDeclareTheirFieldsInOrder) {
    // Compared by exact spelling and order, so renaming, moving or adding a field in the zone
    // class fails here.
    std::vector<std::string> boarding = {"pickRadial",
                                         "fadeImage",
                                         "parkPosition",
                                         "passenger",
                                         "hidePassengar",
                                         "check",
                                         "checkForPassengerSit",
                                         "mainCam",
                                         "player",
                                         "innerCam",
                                         "name",
                                         "isReady",
                                         "pickPointImg",
                                         "camChanged"};
    EXPECT_EQ(fieldNames(PickPeople::staticType()), boarding);
    std::vector<std::string> loading = boarding;
    // Index 12 is where pickPointImg stands, after isReady at 11. GoodsToPick takes that place and
    // pushes pickPointImg to 13 and camChanged to 14; the two zones otherwise declare the same
    // fields.
    loading.insert(loading.begin() + 12, "GoodsToPick");
    EXPECT_EQ(fieldNames(PickPassengers::staticType()), loading);
    // These two are looked up by their names as strings, and the lookup gives null once a method
    // is renamed or no longer described.
    EXPECT_NE(PickPassengers::staticType().method("Method"), nullptr);
    EXPECT_NE(PickPeople::staticType().method("BackOnTrack"), nullptr);
}

TEST_F(MissionSceneTest, CargoShownWhenTheLevelStarts) {
    // The second value of the level is the goods type, and shown lists the indexes of the cargo
    // models expected on the vehicle.
    struct Case {
        const char* what;
        MissionLevel level;
        std::vector<int> shown;
    };
    // Cargo shows at the start only for a level that is no pick-up level and is played in level
    // mode: goods type 2 gives {2}, type 0 gives {0}. The last two rows each change one of those
    // conditions and expect an empty list.
    const Case cases[] = {
        {"a delivery level", {false, 2, Zone::None, false, true}, {2}},
        {"a delivery level of drums", {false, 0, Zone::None, false, true}, {0}},
        {"a pick-up level", {true, 3, Zone::None, false, true}, {}},
        {"free mode", {false, 2, Zone::None, false, false}, {}},
    };
    for (const Case& c : cases) {
        MissionScene scene(c.level);
        scene.harness().step();
        EXPECT_EQ(scene.cargoShown(), c.shown) << c.what;
    }
}

TEST_F(MissionSceneTest, TheMissionPanelShowsTheLevelsOwnTextOrTheFreeRoamsText) {
    for (const bool levelMode : {true, false}) {
        MissionLevel level;
        // Only the mode differs between the two rounds, so a change of text can come from nothing
        // else. Both labels must carry the same text.
        level.levelMode = levelMode;
        MissionScene scene(level);
        scene.harness().step();
        for (const char* label : {"HUD/Label0", "HUD/Label1"}) {
            EXPECT_EQ(scene.harness().component<ui::Text>(label)->text,
                      levelMode ? "把武器箱运到前方基地。"
                                : "驾驶军用车辆探索军事基地。避免碰到地雷和士兵！")
                << label;
        }
    }
}

// The loading zone: full after three physics steps inside, the vehicle held 0.5 s, then the
// hand-over in two steps; the cargo appears on the vehicle only with the second.
TEST_F(MissionSceneTest, TheLoadingZoneHoldsTheVehicleHalfASecondThenLoadsIt) {
    MissionScene scene({true, 2, Zone::Loading, false, true});
    Harness& h = scene.harness();
    // Set to true before the first step on purpose: otherwise the flag could be false already and
    // the check below would prove nothing.
    MConstants::isPassengerPicked = true;
    h.step();
    EXPECT_FALSE(MConstants::isPassengerPicked) << "a zone in the level clears it";
    scene.moveVehicleTo(MissionScene::kZone);
    auto* zone = h.component<PickPassengers>("Levels/Level1/Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isReady);
    EXPECT_TRUE(HudMenuManager::instance->pickProgress->activeSelf());
    // Starts at 1 because the move above has already advanced the scene: isReady and the ring are
    // on without a further step.
    int frames = 1;
    // The limit of 10 turns a ring that never fills into a failed assertion instead of an endless
    // loop.
    while (!zone->check && frames < 10) {
        h.step();
        ++frames;
    }
    ASSERT_TRUE(zone->check);
    EXPECT_LE(frames, 4);
    const double completedAt = h->time().time();
    expectHeld(scene, true, "at completion");
    EXPECT_FALSE(HudMenuManager::instance->pickProgress->activeSelf());
    EXPECT_TRUE(HudMenuManager::instance->blackImage->activeSelf());
    EXPECT_FALSE(zone->pickPointImg->activeSelf());
    // The zone loses its collider and its renderer at completion, yet its delayed hand-over must
    // still run, as the steps below check.
    EXPECT_FALSE(zone->object().getComponent<Collider>()->enabled());
    EXPECT_FALSE(zone->object().getComponent<MeshRenderer>()->enabled());
    // At completion the goods are still at the zone and not yet on the vehicle; the two change in
    // separate steps later.
    EXPECT_TRUE(zone->GoodsToPick->activeSelf());
    EXPECT_TRUE(scene.cargoShown().empty());
    // The hand-over starts 0.5 s later: the cargo at the zone goes, the vehicle is still held.
    while (zone->GoodsToPick->activeSelf() && h->time().time() < completedAt + 2.0) {
        h.step();
    }
    // The hand-over can only fall on a frame, so the measured time may be off by about one: 0.479
    // to 0.521 s passes.
    EXPECT_NEAR(h->time().time() - completedAt, 0.5, 0.021);
    expectHeld(scene, true, "in the first hand-over step");
    EXPECT_TRUE(scene.cargoShown().empty());
    EXPECT_FALSE(MConstants::isPassengerPicked);
    // In the step before, the cargo was neither at the zone nor on the vehicle. This single step
    // must release the vehicle, show the cargo and set the flag together.
    h.step();
    expectFree(scene, "after the hand-over");
    EXPECT_EQ(scene.cargoShown(), std::vector<int>{2});
    EXPECT_TRUE(MConstants::isPassengerPicked);
    // Done for good: driving through again changes nothing.
    scene.moveVehicleTo(MissionScene::kAway);
    scene.moveVehicleTo(MissionScene::kZone);
    h.step(5);
    expectFree(scene, "driving through again");
}

// The boarding zone puts the vehicle on its parking spot and lets it go as soon as the first
// soldier reaches it, while the second is still walking.
TEST_F(MissionSceneTest, TheBoardingZoneReleasesTheVehicleWhenTheFirstSoldierArrives) {
    MissionScene scene({true, 3, Zone::Boarding, false, true});
    Harness& h = scene.harness();
    h.step();
    auto* zone = h.component<PickPeople>("Levels/Level1/Zone");
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->passenger.size(), 2u);
    // Handles are kept outside the zone's list and tested before use, because the soldiers go away
    // during the hand-over.
    const Handle<PassengersSitting> first = zone->passenger[0];
    const Handle<PassengersSitting> second = zone->passenger[1];
    // Enters 1 m off the centre on two axes, so that the position checked below can only come from
    // the zone placing the vehicle.
    scene.moveVehicleTo(MissionScene::kZone + Vec3(1.0f, 0.0f, -1.0f));
    ASSERT_TRUE(h.runUntil([&] { return zone->check; }, 1.0));
    const Vec3 parked = scene.vehicle().transform().position();
    EXPECT_NEAR(parked.x, 0.0f, 1e-4f);
    EXPECT_NEAR(parked.y, 1.0f, 1e-4f);
    EXPECT_NEAR(parked.z, 33.0f, 1e-4f);
    // The parking spot gives its rotation as well as its position: the vehicle must end up facing
    // along +x.
    EXPECT_NEAR((scene.vehicle().transform().rotation() * kForward).x, 1.0f, 1e-4f);
    expectHeld(scene, false, "at completion");
    ASSERT_TRUE(first && second);
    // Both soldiers are sent off at completion, so the second one is really on its way when the
    // first arrives.
    EXPECT_TRUE(first->canISit);
    EXPECT_TRUE(second->canISit);
    // Walking, animated, until the first is within reach of its last waypoint.
    h.step(5);
    EXPECT_EQ(first->object().getComponent<Animator>()->currentState(), "walk");
    const Vec3 before = first->transform().position();
    // The handle is tested before isComplete is read, on each pass, so a soldier that disappears
    // early fails the wait rather than being dereferenced.
    ASSERT_TRUE(h.runUntil([&] { return first && first->isComplete; }, 10.0));
    // More than 2 m of travel shows that the walk moved the soldier and did not merely play an
    // animation until the flag was set.
    EXPECT_GT(glm::length(first->transform().position() - before), 2.0f);
    ASSERT_TRUE(second);
    // With the second soldier unfinished here, the release that follows can depend on the first
    // alone.
    EXPECT_FALSE(second->isComplete);
    expectHeld(scene, false, "as the first soldier arrives");
    // The zone notices in its next frame; then two calls with no delay: the soldiers go, then
    // the vehicle is free with them on board.
    int frames = 0;
    while (h.find("Levels/Level1/Zone/Soldier0") != nullptr && frames < 5) {
        h.step();
        ++frames;
    }
    // In the first step the zone sees isComplete, in the second the soldiers are gone. A third,
    // below, frees the vehicle and shows cargo 3.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(h.find("Levels/Level1/Zone/Soldier1"), nullptr);
    EXPECT_TRUE(scene.cargoShown().empty());
    h.step();
    expectFree(scene, "after the hand-over");
    EXPECT_EQ(scene.cargoShown(), std::vector<int>{3});
    EXPECT_TRUE(MConstants::isPassengerPicked);
}

TEST_F(MissionSceneTest, HiddenSoldiersAppearAtCompletionAndStayAfterwards) {
    // The fourth value hides the soldiers until completion, which also changes their end: they
    // stay at the zone after boarding.
    MissionScene scene({true, 3, Zone::Boarding, true, true});
    Harness& h = scene.harness();
    h.step();
    auto* zone = h.component<PickPeople>("Levels/Level1/Zone");
    ASSERT_NE(zone, nullptr);
    // A hidden soldier reads as absent to find, so null here and non-null after completion show
    // the switch.
    EXPECT_EQ(h.find("Levels/Level1/Zone/Soldier0"), nullptr);
    scene.moveVehicleTo(MissionScene::kZone);
    ASSERT_TRUE(h.runUntil([&] { return zone->check; }, 1.0));
    EXPECT_NE(h.find("Levels/Level1/Zone/Soldier0"), nullptr);
    // The flag is static, so the wait means something only because the zone cleared it in the
    // first step.
    ASSERT_TRUE(h.runUntil([] { return MConstants::isPassengerPicked; }, 10.0));
    EXPECT_NE(h.find("Levels/Level1/Zone/Soldier0"), nullptr);
    EXPECT_NE(h.find("Levels/Level1/Zone/Soldier1"), nullptr);
    // The first stops on its spot; nothing sets it walking again.
    ASSERT_TRUE(h.runUntil([&] { return !zone->passenger[0]->canISit; }, 2.0));
    h.step(10);
    EXPECT_EQ(zone->passenger[0]->object().getComponent<Animator>()->currentState(), "idle");
}

TEST_F(MissionSceneTest, OnlyThePlayersColliderStartsOrResetsTheRing) {
    MissionScene scene({true, 3, Zone::Boarding, false, true});
    Harness& h = scene.harness();
    h.step();
    auto* zone = h.component<PickPeople>("Levels/Level1/Zone");
    // Another body alone in the zone starts nothing.
    scene.moveStrangerTo(MissionScene::kZone + Vec3(2.0f, 0.0f, 0.0f));
    h.step(5);
    EXPECT_FALSE(zone->isReady);
    EXPECT_FALSE(HudMenuManager::instance->pickProgress->activeSelf());
    // Exactly 0, not merely small: a single physics step that counted the stranger would already
    // show.
    EXPECT_EQ(scene.ring(), 0.0f);
    scene.moveStrangerTo(Vec3(20.0f, 1.0f, 0.0f));
    // With the vehicle filling the ring, the other body coming and going resets nothing.
    scene.moveVehicleTo(MissionScene::kZone);
    h.step(3);
    const float partly = scene.ring();
    // The ring has to be partly filled before the stranger comes, or a reset to 0 could not be
    // told from a ring that never started.
    EXPECT_GT(partly, 0.1f);
    scene.moveStrangerTo(MissionScene::kZone + Vec3(2.0f, 0.0f, 0.0f));
    scene.moveStrangerTo(Vec3(20.0f, 1.0f, 0.0f));
    // The two moves advance the scene while the vehicle stays inside, so the ring must have grown.
    // A reset by the stranger would have thrown it below the earlier value.
    EXPECT_GT(scene.ring(), partly);
    EXPECT_TRUE(zone->isReady);
}

TEST_F(MissionSceneTest, LeavingTheZoneLosesTheProgress) {
    MissionScene scene({true, 3, Zone::Boarding, false, true});
    Harness& h = scene.harness();
    h.step();
    auto* zone = h.component<PickPeople>("Levels/Level1/Zone");
    scene.moveVehicleTo(MissionScene::kZone);
    auto* ring = HudMenuManager::instance->pickProgress->getComponent<ui::Image>();
    // Set by hand to just short of completion, so that a ring which only stopped, or drained
    // slowly, would still be far above the 0 expected after leaving.
    ring->setFillAmount(0.9f);
    scene.moveVehicleTo(MissionScene::kAway);
    EXPECT_FALSE(zone->isReady);
    EXPECT_FALSE(zone->check);
    EXPECT_EQ(scene.ring(), 0.0f);
    EXPECT_FALSE(HudMenuManager::instance->pickProgress->activeSelf());
    // Back in: from nothing again.
    scene.moveVehicleTo(MissionScene::kZone);
    // The move back in has already added a little, hence less than 0.1 rather than 0. Had the 0.9
    // survived, the zone would be about to complete.
    EXPECT_LT(scene.ring(), 0.1f);
    EXPECT_TRUE(zone->isReady);
    EXPECT_FALSE(zone->check);
}

// The zone believes the vehicle inside, and the ring is set by hand with no physics adding.
template <class ZoneClass> void expectCompletesOnlyAboveTheMark(Zone kind) {
    MissionScene scene({true, 3, kind, false, true});
    Harness& h = scene.harness();
    h.step();
    auto* zone = h.component<ZoneClass>("Levels/Level1/Zone");
    // The class and the kind of zone must match, or the lookup gives null. ASSERT leaves only this
    // helper, so the other zone is still tested.
    ASSERT_NE(zone, nullptr);
    auto* ring = HudMenuManager::instance->pickProgress->getComponent<ui::Image>();
    zone->isReady = true;
    // The mark must be compared as a float and strictly. Stored as a float, 0.99 is about
    // 0.00000001 too large, so against a double 0.99 it would already count as above and complete
    // the zone.
    ring->setFillAmount(0.99f);
    h.step();
    EXPECT_FALSE(zone->check);
    ring->setFillAmount(0.9901f);
    h.step();
    EXPECT_TRUE(zone->check);
}

TEST_F(MissionSceneTest, AFillOfExactly99HundredthsDoesNotComplete) {
    expectCompletesOnlyAboveTheMark<PickPassengers>(Zone::Loading);
    expectCompletesOnlyAboveTheMark<PickPeople>(Zone::Boarding);
}

// A first-person view is left for the chase view during the hand-over and comes back after it;
// any other view is left alone.
TEST_F(MissionSceneTest, TheFirstPersonViewComesBackAfterTheHandOver) {
    struct Case {
        Zone zone;
        kits::CameraMode before;
        kits::CameraMode during;
    };
    // Only the FPS rows change during the hold. The TOP and TPS rows also show that the end
    // restores what was there before and does not simply switch to FPS.
    const Case cases[] = {
        {Zone::Loading, kits::CameraMode::FPS, kits::CameraMode::TPS},
        {Zone::Boarding, kits::CameraMode::FPS, kits::CameraMode::TPS},
        {Zone::Loading, kits::CameraMode::TOP, kits::CameraMode::TOP},
        {Zone::Loading, kits::CameraMode::TPS, kits::CameraMode::TPS},
    };
    for (const Case& c : cases) {
        MissionScene scene({true, 3, c.zone, false, true});
        Harness& h = scene.harness();
        h.step();
        auto* camera = h->findObjectOfType<kits::DrivingCamera>();
        camera->setCameraMode(c.before);
        scene.moveVehicleTo(MissionScene::kZone);
        const auto* car = scene.vehicle().getComponent<kits::CarController>();
        // Loss of control marks the start of the hold for both zone classes, so the loop needs no
        // pointer to either one.
        ASSERT_TRUE(h.runUntil([&] { return !car->canControl; }, 1.0));
        EXPECT_EQ(camera->cameraMode, c.during) << static_cast<int>(c.before);
        ASSERT_TRUE(h.runUntil([] { return MConstants::isPassengerPicked; }, 10.0));
        EXPECT_EQ(camera->cameraMode, c.before) << static_cast<int>(c.before);
    }
}

} // namespace
} // namespace tw
