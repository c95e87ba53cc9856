/*
 * Builds the world the hazard tests run in and cleans up the process-wide game state around each
 * one. The constructor lays flat ground and a HUD whose game-over menu starts closed; tests then
 * add boxes and vehicles, and secondsUntilGameOver steps the game until that menu opens.
 */
#include "HazardScene.h"

#include "app/GameTypes.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "world/ExplosionController.h"

#include <vector>

namespace tw::test {

namespace {

// These flags are static and outlive a scene, so they are reset both before and after a test;
// otherwise one test's lost run would carry over into the next.
void resetState() {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    MConstants::isPlayerWin = true;
    MConstants::isGameOver = false;
    MConstants::isArmyKilled = false;
}

} // namespace

HazardScene::HazardScene() {
    app::registerGameTypes();
    resetState();
    SceneObject& ground = h.create("Ground");
    ground.setTag("Land");
    constexpr int kSamples = 21;
    constexpr float kHalf = 200.0f;
    // The terrain extends from its corner, so it is moved by half its width to centre it on the
    // origin. 21 samples make 20 gaps: 400 / 20 = 20 units each, covering -200 to 200.
    ground.transform().setPosition(Vec3(-kHalf, 0.0f, -kHalf));
    ground.addComponent<TerrainCollider>().setHeights(
        kSamples, kSamples, Vec2(2.0f * kHalf / (kSamples - 1)),
        std::vector<float>(kSamples * kSamples, 0.0f));
    SceneObject& hud = h.create("HUD");
    resultScreen = &h.create("GameOverMenu", &hud);
    resultScreen->setActive(false);
    hud.addComponent<HudMenuManager>().gameOverMenu = *resultScreen;
}

HazardScene::~HazardScene() {
    resetState();
    h->time().setTimeScale(1.0f);
}

SceneObject& HazardScene::box(const std::string& name, const Vec3& at, const Vec3& size,
                              bool trigger) {
    SceneObject& o = h.create(name);
    o.transform().setPosition(at);
    auto& collider = o.addComponent<BoxCollider>();
    collider.setSize(size);
    collider.setTrigger(trigger);
    return o;
}

SceneObject& HazardScene::vehicle(const Vec3& at, const std::string& tag) {
    SceneObject& root = h.create("Vehicle");
    root.setTag("PlayerMain");
    root.transform().setPosition(at);
    root.addComponent<Rigidbody>().setMass(1000.0f);
    root.addComponent<kits::CarController>();
    SceneObject& body = h.create("Body", &root);
    body.setTag(tag);
    body.addComponent<BoxCollider>().setSize(Vec3(2.0f, 1.0f, 4.0f));
    SceneObject& wreck = h.create("Wreck", &root);
    auto& explosion = wreck.addComponent<ExplosionController>();
    SceneObject& shell = h.create("Shell", &root);
    SceneObject& door = h.create("Door", &root);
    door.transform().setLocalPosition(Vec3(1.5f, 0.5f, 0.0f));
    door.addComponent<Rigidbody>().setKinematic(true);
    // The door and the fire start inactive and the shell active, the state of a vehicle that has
    // not yet exploded.
    door.setActive(false);
    SceneObject& fire = h.create("Fire", &root);
    fire.setActive(false);
    explosion.partsToDeactive = {shell};
    explosion.partsToExplode = {door};
    explosion.particle = fire;
    return root;
}

// The object must have a Rigidbody; the result is dereferenced without a check.
Rigidbody& HazardScene::bodyOf(SceneObject& object) {
    return *object.getComponent<Rigidbody>();
}

double HazardScene::secondsUntilGameOver(double maxSeconds) {
    const double from = h->time().time();
    if (!h.runUntil([&] { return resultScreen->activeSelf(); }, maxSeconds)) {
        // Elapsed time is never negative, so -1 clearly means the menu did not open in time; 0
        // means it was already open.
        return -1.0;
    }
    return h->time().time() - from;
}

} // namespace tw::test
