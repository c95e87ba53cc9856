/*
 * Builds the scenes the level tests run in. Small string helpers assemble JSON for vehicles,
 * checkpoints and levels, and ruleSceneJson joins the levels with the managers, camera and HUD
 * they refer to by id. RuleScene writes that text and the vehicle templates into a Harness,
 * prepares the save record and then loads the scene, while GameScene loads a scene from the source
 * tree instead. The static game state lives outside both, so resetGameState has to run before a
 * test sets its own values.
 */
#include "LevelTestScene.h"

#include "app/GameTypes.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/analytics/Analytics.h"
#include "kits/vehicle/CarController.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"
#include "menus/MainMenuManager.h"
#include "services/AnalyticsScript.h"
#include "services/ProcessServices.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tw::test {

namespace {

// Writes a JSON array, so Vec3(200, 0, 20) becomes [200,0,20]. The stream keeps six significant
// digits, which is plenty for the positions used here.
std::string vec(const Vec3& v) {
    std::ostringstream out;
    out << '[' << v.x << ',' << v.y << ',' << v.z << ']';
    return out.str();
}

// The id is inserted without escaping, so it must not contain quotes or backslashes. The generated
// ids consist of letters and digits.
std::string refTo(const std::string& id) {
    return "{\"ref\":\"" + id + "\"}";
}

// JSON needs the words; std::to_string would turn a bool into 1 or 0.
std::string boolean(bool b) {
    return b ? "true" : "false";
}

// The root's name is what the tests compare, with " (Clone)" added for the spawned copy. Gravity
// is off so that a vehicle stays where a test puts it. The solid body and the smaller trigger are
// separate children because each carries its own tag.
std::string vehicleTemplate(int k) {
    return R"({"root": {"name": "Vehicle)" + std::to_string(k) +
           R"(", "tag": "PlayerMain", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1200, "useGravity": false}},
        {"type": "CarController"}],
      "children": [
        {"name": "Body", "tag": "PlayerCollider",
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}]},
        {"name": "Trigger", "tag": "PlayerTrigger",
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": true}}]}]}})";
}

// The fields argument holds extra JSON members without a leading comma; the comma is added here
// only when there are any. Each checkpoint gets a child whose id is its own plus "t", so L1c0
// targets L1c0t. The box is 12 wide and 2 deep, which tests rely on when they move a vehicle clear
// of it.
std::string checkpoint(const std::string& id, const Vec3& at, const std::string& fields) {
    return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": )" + vec(at) +
           R"(, "components": [
          {"type": "BoxCollider", "fields": {"size": [12, 8, 2], "isTrigger": true}},
          {"type": "CheckPoint", "fields": {"target": )" +
           refTo(id + "t") + (fields.empty() ? "" : "," + fields) + R"(}}],
         "children": [{"name": "Target", "id": ")" +
           id + R"(t"}]})";
}

// "L3": built by appending, since GCC 12 at -O3 warns falsely on "L" + std::to_string(n).
std::string levelId(int n) {
    std::string id = "L";
    id += std::to_string(n);
    return id;
}

// Returns one level object, switched off, so that only the game's own set-up can turn a level on.
// All ids start with the level's id, which keeps them unique when many levels share a scene.
std::string levelObject(int n, const TestLevel& level) {
    const std::string id = levelId(n);
    const Vec3 s = level.start;
    std::string cars;
    std::string carObjects;
    // Builds two texts side by side: the references for smartCarList and the car objects
    // themselves. Two cars in level 1 give references to L1car0 and L1car1.
    for (int k = 0; k < level.computerCars; ++k) {
        const std::string car = id + "car" + std::to_string(k);
        // The references need commas only between them. The car objects each end in a comma
        // instead, because the Start object always follows them in the children list.
        if (k > 0) {
            cars += ',';
        }
        cars += refTo(car);
        carObjects += R"({"name": "Car)" + std::to_string(k) + R"(", "id": ")" + car +
                      R"(", "components": [{"type": "ComputerCar", "enabled": false}]},
          )";
    }
    std::string out = R"({"name": "Level)" + std::to_string(n) + R"(", "id": ")" + id +
                      R"(", "active": false, "components": [{"type": "Level", "fields": {
          "LastKnownPosition": )" +
                      refTo(id + "start") + R"(, "CamerasList": [)" + refTo(id + "cam") +
                      R"(], "isTimedMission": )" + boolean(level.timed) +
                      R"(, "isSurvivalMission": )" + boolean(level.survival) + R"(, "time": )" +
                      std::to_string(level.limit) + R"(, "isPickUpLevel": )" +
                      boolean(level.pickUp) + R"(, "smartCarList": [)" + cars + R"(]}}],
        "children": [
          )" + carObjects +
                      R"({"name": "Start", "id": ")" + id + R"(start", "position": )" + vec(s) +
                      R"(},
          {"name": "IntroCam", "id": ")" +
                      id + R"(cam", "active": false},
          )";
    // The three checkpoints form a chain through nextPoint: start point, reset point, finish
    // point, then the finish effect. The offsets 20, 60 and 100 must agree with the table in
    // RuleScene::checkpoint, or tests would drive to the wrong places.
    out += checkpoint(id + "c0", s + Vec3(0, 0, 20),
                      R"("isStartPoint": true, "nextPoint": )" + refTo(id + "c1")) +
           ",\n";
    out += checkpoint(id + "c1", s + Vec3(0, 0, 60),
                      R"("isResetPoint": true, "nextPoint": )" + refTo(id + "c2")) +
           ",\n";
    out += checkpoint(id + "c2", s + Vec3(0, 0, 100),
                      R"("isFinishPoint": true, "nextPoint": )" + refTo(id + "fx")) +
           ",\n";
    // Last child of the level, so no comma follows; the brackets after it close the children list
    // and the level object.
    out += R"({"name": "FinishEffect", "id": ")" + id + R"(fx", "active": false}]})";
    return out;
}

} // namespace

// These are statics that outlive any scene, so a new Harness does not clear them. A static that a
// test changes and that is not restored here would carry over into later tests. RuleScene does not
// call this, which lets a test set values first and have them seen by the load.
void resetGameState() {
    MConstants::CurrentLevelNumber = 8;
    MConstants::isPlayerWin = false;
    MConstants::isGameOver = false;
    MConstants::isPassengerPicked = false;
    MConstants::isPassengerMissed = false;
    MConstants::isGameStarted = false;
    MConstants::isTimeOver = false;
    MConstants::isArmyKilled = false;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    MainMenuManager::isGoToGrage = false;
    ReadyToGO::count = ReadyToGO::kStartCount;
}

// Level 1 starts at x = 200 and level 15 at 3000. No level from 1 up falls on the origin, which
// would count as an unset start.
Vec3 defaultStart(int level) {
    return {200.0f * static_cast<float>(level), 0.0f, 0.0f};
}

// Returns copies in the order the events are stored, with repeats kept, so a test can check both
// sequence and count.
std::vector<std::string> eventNames(Engine& engine) {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : engine.part<Analytics>().events()) {
        names.push_back(event.name);
    }
    return names;
}

// Only the start is set; the other members keep their TestLevel defaults for a test to change.
// Entry i of the result is level i + 1.
std::vector<TestLevel> levels(int count) {
    std::vector<TestLevel> out;
    for (int i = 1; i <= count; ++i) {
        TestLevel level;
        level.start = defaultStart(i);
        out.push_back(level);
    }
    return out;
}

// Needs at least one level, since the Bot entry written before the level objects ends in a comma.
std::string ruleSceneJson(const std::vector<TestLevel>& levels) {
    std::string levelRefs;
    std::string levelObjects;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The vector counts from zero and levels from one. The references are joined in the same
        // order, so the first entry of the Levels field is L1.
        const int n = static_cast<int>(i) + 1;
        if (i > 0) {
            levelRefs += ',';
            levelObjects += ",\n";
        }
        levelRefs += refTo(levelId(n));
        levelObjects += levelObject(n, levels[i]);
    }
    // The wiring goes by id, so an object renamed here must keep its id or have every reference to
    // it changed too. The camera position (5, 5, 5) is relied on by the test with a start at the
    // origin.
    return R"({"objects": [
  {"name": "Levels", "components": [{"type": "LevelsManager", "fields": {
     "Levels": [)" +
           levelRefs + R"(], "Bot": {"ref": "bot"}}}],
   "children": [{"name": "Bot", "id": "bot", "active": false},
)" + levelObjects +
           R"(]},
  {"name": "MainCamera", "tag": "MainCamera", "position": [5, 5, 5], "components": [
     {"type": "Camera", "id": "mainCam"},
     {"type": "DrivingCamera", "fields": {"thisCam": {"ref": "mainCam"}}}]},
  {"name": "MiniMapRoot", "children": [
     {"name": "MiniMapCam", "id": "miniMap", "components": [{"type": "MiniMap"}]}]},
  {"name": "HUD", "components": [
     {"type": "HudMenuManager", "fields": {
        "gameOverMenu": {"ref": "result"}, "loading": {"ref": "loading"},
        "parkingProgress": {"ref": "parking"}, "pickProgress": {"ref": "pick"},
        "fireWorks": {"ref": "fireworks"}, "LapCompleteGo": {"ref": "lapBanner"},
        "lapText": [{"ref": "lapText"}], "posText": [{"ref": "posText"}],
        "blackImage": {"ref": "flash"}, "wrongWay": {"ref": "wrongWay"}}},
     {"type": "Timer", "fields": {"timerLabel": {"ref": "clock"}}},
     {"type": "ReadyToGO", "fields": {"MissionInfo": {"ref": "mission"},
        "blackImage": {"ref": "flash"}, "rcMobileButton": {"ref": "touch"}}},
     {"type": "CheckPointController"},
     {"type": "PauseKey"}],
   "children": [
     {"name": "Clock", "id": "clock", "components": [{"type": "Text"}]},
     {"name": "LapText", "id": "lapText", "components": [{"type": "Text"}]},
     {"name": "PosText", "id": "posText", "components": [{"type": "Text"}]},
     {"name": "MissionPanel", "id": "mission", "active": false},
     {"name": "Flash", "id": "flash", "active": false},
     {"name": "Loading", "id": "loading", "active": false, "components": [{"type": "Loading"}]},
     {"name": "Parking", "id": "parking", "active": false},
     {"name": "PickRing", "id": "pick", "active": false},
     {"name": "Fireworks", "id": "fireworks", "active": false},
     {"name": "LapBanner", "id": "lapBanner", "active": false},
     {"name": "WrongWay", "id": "wrongWay", "active": false},
     {"name": "Touch", "id": "touch", "components": [{"type": "TouchButtons"}]},
     {"name": "FireButton", "id": "fire"},
     {"name": "Coins", "id": "coins", "active": false},
     {"name": "Gold", "id": "gold", "components": [{"type": "Text"}]},
     {"name": "PauseMenu", "id": "pause", "active": false,
      "components": [{"type": "PauseMenuManager"}]},
     {"name": "ResultPanel", "id": "result", "active": false, "components": [
        {"type": "GameOverMenuManager", "fields": {
           "SkipUI": {"ref": "skipUi"}, "skipButton": {"ref": "skipButton"},
           "CompleteUI": {"ref": "complete"}, "FailUI": {"ref": "fail"},
           "RateUsUI": {"ref": "rateUs"}, "winImage": {"ref": "winImage"},
           "loseImage": {"ref": "loseImage"}, "goldReward": {"ref": "goldReward"},
           "reasonToFail": {"ref": "reason"}, "rcMobileButton": {"ref": "touch"},
           "GameOverMenu": {"ref": "content"}, "ViewAdvertisment": {"ref": "viewAd"}}},
        {"type": "GameOver"}],
      "children": [
        {"name": "Content", "id": "content", "active": false},
        {"name": "ViewAd", "id": "viewAd"},
        {"name": "SkipUI", "id": "skipUi", "active": false},
        {"name": "SkipButton", "id": "skipButton", "active": false},
        {"name": "Complete", "id": "complete", "active": false},
        {"name": "Fail", "id": "fail", "active": false},
        {"name": "RateUs", "id": "rateUs", "active": false},
        {"name": "WinImage", "id": "winImage"},
        {"name": "LoseImage", "id": "loseImage"},
        {"name": "GoldReward", "id": "goldReward", "components": [{"type": "Text"}]},
        {"name": "Reason", "id": "reason", "components": [{"type": "Text"}]}]}]},
  {"name": "Vehicles", "components": [{"type": "PlayerVehicleManager", "fields": {
     "selectableVehicles": [{"template": "Vehicle0"}, {"template": "Vehicle1"},
                            {"template": "Vehicle2"}, {"template": "Vehicle3"},
                            {"template": "Vehicle4"}],
     "PauseMenu": {"ref": "pause"}, "fireBtn": {"ref": "fire"}, "Coins": {"ref": "coins"},
     "miniMap": {"ref": "miniMap"}, "goldText": {"ref": "gold"}}}]}
]})";
}

// The order matters: types are registered before any scene text names them, templates and save
// data are in place before the load, and the load comes last. The levels are kept as well, because
// checkpoint() works out positions from them.
RuleScene::RuleScene(const std::vector<TestLevel>& levels, const Prepare& prepare, bool withSave,
                     std::uint64_t seed)
    : levels_(levels) {
    app::registerGameTypes();
    HarnessOptions options;
    options.seed = seed;
    harness_ = std::make_unique<Harness>(options);
    // The names Vehicle0 to Vehicle4 must match the selectableVehicles entries in the scene text.
    for (int k = 0; k < 5; ++k) {
        harness_->writeTemplate("Vehicle" + std::to_string(k), vehicleTemplate(k));
    }
    if (withSave) {
        // No default data: the first-run record stays in memory, which is all a rule needs.
        auto& save = harness_->create("Save").addComponent<PlayerDataController>();
        // An empty function is allowed and leaves the record as it is. Without a save, prepare is
        // not called at all.
        if (prepare) {
            prepare(save.playerData);
        }
    }
    SceneObject& analytics = harness_->create("Analytics");
    analytics.addComponent<AnalyticsScript>();
    // The load that follows would otherwise remove this object along with the scene it was created
    // in.
    harness_->engine().keepAcrossLoads(analytics);
    harness_->writeScene("UIScene", R"({"objects": []})");
    harness_->writeScene("DodoDerudi_Env_Final", ruleSceneJson(levels));
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(harness_->loadScene("DodoDerudi_Env_Final"));
}

GameScene::GameScene(int level, bool freeMode, std::uint64_t seed,
                     const RuleScene::Prepare& prepare) {
    app::registerGameTypes();
    resetGameState();
    HarnessOptions options;
    // The path is joined from adjacent string literals, so the macro has to expand to a quoted
    // string.
    options.sceneFolder = TARNWHEEL_SOURCE_DIR "/scenes";
    options.assetFolder = TARNWHEEL_SOURCE_DIR "/assets";
    options.seed = seed;
    harness_ = std::make_unique<Harness>(options);
    EXPECT_NE(createProcessServices(harness_->engine()), nullptr);
    // The save is looked up after the process services have been created, and prepare runs before
    // the load so that the scene starts from the changed record.
    if (PlayerDataController* save = PlayerDataController::Instance.get(); save && prepare) {
        prepare(save->playerData);
    }
    // Has to come after resetGameState, which would put the level back to 8, and before the load
    // that reads it.
    MConstants::CurrentLevelNumber = level;
    MConstants::CurrentGameMode =
        freeMode ? MConstants::GAME_MODES::FREE : MConstants::GAME_MODES::LEVEL;
    loaded_ = harness_->loadScene(MConstants::Env_1);
    EXPECT_TRUE(loaded_);
}

// Both levels and checkpoints are given as the tests count them: level from 1, index from 0 to 2.
// checkpoint(1, 1) is (200, 0, 60) with the default start. A level out of range makes at() throw,
// whereas index is not checked.
Vec3 RuleScene::checkpoint(int level, int index) const {
    const float z[] = {20.0f, 60.0f, 100.0f};
    return levels_.at(static_cast<std::size_t>(level - 1)).start + Vec3(0.0f, 0.0f, z[index]);
}

// Null when there is no vehicle manager or it has no vehicle yet, so callers check before use. The
// object belongs to the scene, not to the caller.
SceneObject* RuleScene::vehicle() const {
    const auto* vehicles = PlayerVehicleManager::instance.get();
    auto* car = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    return car != nullptr ? &car->object() : nullptr;
}

void RuleScene::moveVehicleTo(const Vec3& position) {
    SceneObject* car = vehicle();
    // A fatal failure here ends only this function; the calling test records it and carries on.
    ASSERT_NE(car, nullptr);
    car->transform().setPosition(position);
    // The vehicle jumps straight to the new place, touching nothing in between. The steps give the
    // triggers there a chance to notice it before the test goes on.
    harness_->step(2);
}

} // namespace tw::test
