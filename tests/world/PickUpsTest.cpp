/*
 * Drives the player over coins, gates and switch points in small scenes written as JSON text and
 * checks what each one does once touched. The builders coin and coinScene supply the text,
 * WorldScene loads it, and movePlayerTo brings the player's collider into a trigger. A touched
 * object hides itself, so shown tells whether it fired. The effects are read elsewhere: gold in
 * PlayerDataController, the burst under Levels, the wings' animators and PlayerVehicleManager.
 * Only scenes made with save set have a PlayerDataController.
 */
#include "WorldScene.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "kits/vehicle/CarController.h"
#include "level/PlayerVehicleManager.h"
#include "world/CoinCollector.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace tw {
namespace {

using test::at;
using test::WorldScene;

const Vec3 kCoinA{0, 0, 0};
const Vec3 kCoinB{0, 0, 30};

// The coin is turned by 45 degrees so that a test can see the burst take over its rotation. Its
// trigger has a radius of 2, far less than the distance between the two coins.
std::string coin(const std::string& name, const Vec3& where) {
    return R"({"name": ")" + name + R"(", )" + at(where) + R"(, "rotation": [0, 45, 0],
      "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
                     {"type": "CoinCollector"}]})";
}

// The levels manager with its coin burst, the vehicle manager with its coin-gain text, and two
// coins 30 m apart.
std::string coinScene() {
    // Returns a list of objects without outer brackets, so a caller can append more after a comma.
    // A ref points at an id, not a name, and the burst and the text start switched off, so seeing
    // them on means a coin did it.
    return R"({"name": "Levels", "components": [{"type": "LevelsManager",
                 "fields": {"coinAnim": {"ref": "burst"}}}],
       "children": [{"name": "CoinBurst", "id": "burst", "active": false,
                     "components": [{"type": "AudioSource", "fields": {"clip": "sounds/coin.wav"}}]}]},
      {"name": "Vehicles", "components": [{"type": "PlayerVehicleManager",
                 "fields": {"AddCoinText": {"ref": "addCoin"}}}]},
      {"name": "AddCoin", "id": "addCoin", "active": false},)" +
           coin("CoinA", kCoinA) + "," + coin("CoinB", kCoinB);
}

class PickUpsTest : public testing::Test {
protected:
    // Goes through the parent's transform because the burst itself is inactive for much of a test.
    static SceneObject& coinBurst(WorldScene& scene) {
        return scene.find("Levels")->transform().find("CoinBurst")->object();
    }
    // A missing object counts as not shown, so the result is the same whether a pick-up was
    // removed, switched off or hidden through its parent.
    static bool shown(WorldScene& scene, std::string_view path) {
        SceneObject* o = scene.find(path);
        return o != nullptr && o->activeInHierarchy();
    }
};

TEST_F(PickUpsTest, ACoinPaysTenGoldAndSavesAtOnce) {
    WorldScene scene(coinScene(), {.save = true});
    PlayerDataController& save = *PlayerDataController::Instance;
    const int before = save.playerData.PlayerGold;
    scene.movePlayerTo(kCoinA);
    EXPECT_EQ(save.playerData.PlayerGold, before + 10);
    // What the file holds, not only the record in memory.
    save.playerData.PlayerGold = 0;
    // The value in memory was just set to 0, so the right sum can return only from the file.
    // Without that, a coin that never saved would pass.
    save.Load();
    EXPECT_EQ(save.playerData.PlayerGold, before + 10);

    EXPECT_FALSE(shown(scene, "CoinA"));
    EXPECT_TRUE(shown(scene, "AddCoin"));
    SceneObject& effect = coinBurst(scene);
    EXPECT_TRUE(effect.activeInHierarchy());
    // The one burst is moved to the coin, 1 m above it, and takes its rotation.
    EXPECT_TRUE(test::near(effect.transform().position(), kCoinA + Vec3(0, 1, 0)));
    EXPECT_NEAR(effect.transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(effect.getComponent<audio::AudioSource>()->isPlaying());
    // The burst lasts 1 s; the rest is a margin for the frame that ends it.
    scene.harness().runFor(1.05);
    EXPECT_FALSE(effect.activeSelf());
    // The coin is gone for good: driving through its place again pays nothing.
    scene.movePlayerTo(Vec3(0, 0, -50));
    // The player was driven 50 m away first, so this is a new entry into the coin's place and not
    // a stay inside it.
    scene.movePlayerTo(kCoinA);
    EXPECT_EQ(save.playerData.PlayerGold, before + 10);
}

TEST_F(PickUpsTest, WithoutASaveControllerACoinPaysNothingButStillBursts) {
    WorldScene scene(coinScene());
    // Confirms the premise: a controller left over from another test would make the coin pay and
    // write a file.
    ASSERT_FALSE(PlayerDataController::Instance);
    scene.movePlayerTo(kCoinA);
    EXPECT_FALSE(shown(scene, "CoinA"));
    EXPECT_TRUE(coinBurst(scene).activeInHierarchy());
    EXPECT_TRUE(shown(scene, "AddCoin"));
    EXPECT_FALSE(std::filesystem::exists(scene.harness().dataFolder() / "GameState.Gd"));
}

TEST_F(PickUpsTest, TwoCoinsWithinASecondShareTheOneBurst) {
    WorldScene scene(coinScene(), {.save = true});
    const int before = PlayerDataController::Instance->playerData.PlayerGold;
    scene.movePlayerTo(kCoinA);
    scene.harness().runFor(0.5);
    // About 0.5 s after the first coin, whose stop is still due at about 1 s. The burst jumps to
    // the second coin but keeps that stop, so it ends then and not at about 1.5 s.
    scene.movePlayerTo(kCoinB);
    SceneObject& effect = coinBurst(scene);
    // Sharing the burst must not cost gold: both coins pay 10.
    EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, before + 20);
    EXPECT_TRUE(test::near(effect.transform().position(), kCoinB + Vec3(0, 1, 0)));
    // The first coin's stop hides it early, half a second after the second coin.
    scene.harness().runFor(0.5);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(PickUpsTest, OnlyThePlayerColliderFiresCoinsGatesAndSwitchPoints) {
    // The stranger has the tag PlayerTrigger, a body and a solid collider, so it does enter the
    // triggers; the tag alone must not be enough to fire them.
    WorldScene scene(coinScene() + R"(,
      {"name": "GateTrigger", "position": [0, 0, 60],
       "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 2], "isTrigger": true}},
                      {"type": "OpenGate"}]},
      {"name": "Switch", "position": [0, 0, 90],
       "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 2], "isTrigger": true}},
                      {"type": "VehicleSwitcher"}]},
      {"name": "Stranger", "tag": "PlayerTrigger", "position": [0, 0, -200],
       "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                      {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]})");
    SceneObject* stranger = scene.find("Stranger");
    for (const float z : {0.0f, 60.0f, 90.0f}) {
        // Visits the coin, the gate and the switch point in turn, with two steps at each so that
        // the contact is noticed before it moves on.
        stranger->transform().setPosition(Vec3(0, 0, z));
        scene.harness().step(2);
    }
    EXPECT_TRUE(shown(scene, "CoinA"));
    EXPECT_TRUE(shown(scene, "GateTrigger"));
    EXPECT_TRUE(shown(scene, "Switch"));
    EXPECT_FALSE(coinBurst(scene).activeSelf());
}

TEST_F(PickUpsTest, GoldStopsAtTheLargestNumberTheRecordKeeps) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(CoinCollector::goldAfterCoin(0), 10);
    // The last amount that still fits: most - 10 plus 10 is exactly most. One gold more would pass
    // the limit by 1, and overflow of a signed number is undefined, so the sum has to be capped
    // without overflowing first.
    EXPECT_EQ(CoinCollector::goldAfterCoin(most - 10), most);
    EXPECT_EQ(CoinCollector::goldAfterCoin(most - 9), most);
    EXPECT_EQ(CoinCollector::goldAfterCoin(most), most);
}

TEST_F(PickUpsTest, AGateOpensBothWingsOnce) {
    // The animator is disabled and its default state is the opening clip, so enabling it is all
    // the gate has to do. The clip turns the wing from 0 to 90 degrees in 1 s.
    const std::string wing = R"("components": [{"type": "Animator", "enabled": false,
        "fields": {"controller": {"clips": {"open": {"tracks": [{"path": "", "property": "rotation",
                   "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}},
                   "states": {"open": {"clip": "open"}}, "default": "open"}}}])";
    WorldScene scene(R"({"name": "GateTrigger", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 2], "isTrigger": true}},
                      {"type": "OpenGate", "fields": {"gate1": {"ref": "w1"}, "gate2": {"ref": "w2"}}}]},
      {"name": "Wing1", "id": "w1", )" +
                     wing + R"(}, {"name": "Wing2", "id": "w2", )" + wing + "}");
    auto* left = scene.component<Animator>("Wing1");
    auto* right = scene.component<Animator>("Wing2");
    // A full clip length passes before the gate is touched, which shows that a disabled animator
    // does not move its wing.
    scene.harness().runFor(1.0);
    EXPECT_FALSE(left->enabled());
    EXPECT_NEAR(scene.find("Wing1")->transform().localEulerAngles().y, 0.0f, 1e-3f);
    scene.movePlayerTo(Vec3(0));
    EXPECT_FALSE(shown(scene, "GateTrigger"));
    EXPECT_TRUE(left->enabled());
    EXPECT_TRUE(right->enabled());
    // Longer than the clip, so the wing must also stay at 90 degrees after the end and not start
    // over.
    scene.harness().runFor(1.2);
    EXPECT_NEAR(scene.find("Wing2")->transform().localEulerAngles().y, 90.0f, 1e-2f);
}

// Counts its activations: the HUD's flash replays on each.
class EnableCounter : public Component {
    TW_COMPONENT(EnableCounter)
public:
    // No fields to fill from scene data, but the type needs a description to be registered.
    static void describe(TypeBuilder<EnableCounter>&) {}
    int enables = 0;

protected:
    // Counts real activations, so an object switched on while already on adds nothing and one
    // switched off and on adds one.
    void onEnable() override { ++enables; }
};

TEST_F(PickUpsTest, ASwitchPointHandsThePlayerTheParkedVehicleAndReplaysTheFlash) {
    // Must come before the scene is built, because the scene text names this type.
    registerTypes<EnableCounter>();
    WorldScene scene(R"({"name": "Hud", "components": [{"type": "HudMenuManager",
                 "fields": {"blackImage": {"ref": "flash"}}}],
       "children": [{"name": "Flash", "id": "flash", "components": [{"type": "EnableCounter"}]}]},
      {"name": "Vehicles", "components": [{"type": "PlayerVehicleManager"}]},
      {"name": "Parked", "id": "parked", "position": [20, 0, 0],
       "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                      {"type": "CarController"}]},
      {"name": "Switch", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [6, 4, 2], "isTrigger": true}},
                      {"type": "VehicleSwitcher",
                       "fields": {"currentCarController": {"ref": "parked"}}}]})");
    // The player's vehicle is the one under control.
    scene.find("Player")->addComponent<kits::CarController>().canControl = true;
    auto* flash = scene.component<EnableCounter>("Hud/Flash");
    // Loading the scene has activated the flash once. The 2 expected later therefore means exactly
    // one replay, although the image was on the whole time before.
    ASSERT_EQ(flash->enables, 1);
    scene.movePlayerTo(Vec3(0));
    EXPECT_FALSE(shown(scene, "Switch"));
    EXPECT_FALSE(shown(scene, "Player"));
    auto* parked = scene.component<kits::CarController>("Parked");
    EXPECT_TRUE(parked->canControl);
    // Checks the manager as well as the control flag, since other code asks it for the player's
    // vehicle and would go on using the hidden one.
    EXPECT_EQ(PlayerVehicleManager::instance->playerVehicle(), parked);
    EXPECT_EQ(flash->enables, 2);
    EXPECT_TRUE(scene.find("Hud/Flash")->activeInHierarchy());
}

} // namespace
} // namespace tw
