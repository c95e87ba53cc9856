/*
 * Assembles a one-level mission scene as JSON text, loads it through the harness and offers tests
 * a few ways to move bodies and read the outcome. The constructor sets the static game state, then
 * writes and loads the scene; the destructor puts that state back for whatever runs next. The
 * helpers splice fragments into each other, so commas, brackets and ids have to agree across them.
 * A ref names an id that may stand elsewhere in the text, even further down, so ids must be unique
 * in the whole scene.
 */
#include "MissionScene.h"

#include "app/GameTypes.h"
#include "core/MConstants.h"
#include "engine/ui/Image.h"
#include "level/HudMenuManager.h"

#include <gtest/gtest.h>

namespace tw::test {

namespace {

// Spliced into the Animator's controller field as a nested object, not as a quoted string. The
// clip's path "Legs" must match the child that soldier() creates, and walk and stop are the
// parameters that lead into and out of the walk state.
const char* kWalker = R"({
  "parameters": {"walk": "bool", "stop": "trigger"},
  "clips": {"walk": {"loop": true, "tracks": [
    {"path": "Legs", "property": "rotation", "keys": [[0, [20, 0, 0]], [0.5, [-20, 0, 0]]]}]}},
  "states": {"idle": {}, "walk": {"clip": "walk"}},
  "default": "idle",
  "transitions": [{"from": "idle", "to": "walk", "when": {"walk": true}},
                  {"from": "any", "to": "idle", "when": {"stop": true}}]})";

// A soldier of the boarding zone and its two waypoints, all below the zone.
std::string soldier(int k, float startX, float firstX) {
    // Appended, since GCC 12 at -O3 warns falsely on "s" + std::to_string(k).
    std::string id = "s";
    id += std::to_string(k);
    // Yields three sibling objects without a trailing comma, so the caller supplies the
    // separators. For k = 0 the ids are s0p for the passenger component and s0a and s0b for the
    // waypoints, and zoneObject() refers to s0p by name.
    return R"({"name": "Soldier)" + std::to_string(k) + R"(", "position": [)" +
           std::to_string(startX) + R"(, 0, 0],
      "components": [
        {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
        {"type": "Animator", "fields": {"controller": )" +
           kWalker + R"(}},
        {"type": "PassengersSitting", "id": ")" +
           id + R"(p", "fields": {"tt": [{"ref": ")" + id + R"(a"}, {"ref": ")" + id +
           R"(b"}]}}],
      "children": [{"name": "Legs"}]},
     {"name": "Waypoint)" +
           std::to_string(k) + R"(a", "id": ")" + id + R"(a", "position": [)" +
           std::to_string(firstX) + R"(, 0, 0]},
     {"name": "Waypoint)" +
           std::to_string(k) + R"(b", "id": ")" + id + R"(b", "position": [2.5, 0, 3]})";
}

// The text starts with a comma because it is appended after the "Start" child of the level.
// Without a zone it is empty, which leaves that list valid.
std::string zoneObject(const MissionLevel& level) {
    if (level.zone == Zone::None) {
        return "";
    }
    const bool loading = level.zone == Zone::Loading;
    const std::string hide = level.hidePassengar ? "true" : "false";
    std::string fields = R"("innerCam": {"ref": "cutCam"}, "pickPointImg": {"ref": "marker"},
        "hidePassengar": )" +
                         hide;
    std::string children = R"({"name": "Marker", "id": "marker"},
        {"name": "CutCamera", "id": "cutCam", "position": [10, 5, 0], "components": [{"type": "Camera"}]})";
    if (loading) {
        fields += R"(, "GoodsToPick": {"ref": "goods"})";
        children += R"(, {"name": "Goods", "id": "goods"})";
    } else {
        // Boarding is served by PickPeople and loading by PickPassengers, whatever the names
        // suggest. The passenger list must name the same soldiers as the two soldier() calls
        // below.
        fields +=
            R"(, "parkPosition": {"ref": "park"}, "passenger": [{"ref": "s0p"}, {"ref": "s1p"}])";
        children +=
            R"(, {"name": "Park", "id": "park", "position": [0, 0, 3], "rotation": [0, 90, 0]},
          )" +
            soldier(0, 6.0f, 4.0f) + ",\n" + soldier(1, 15.0f, 8.0f);
    }
    return R"(, {"name": "Zone", "position": [0, 0, 30], "components": [
        {"type": "BoxCollider", "fields": {"size": [8, 4, 8], "isTrigger": true}},
        {"type": "MeshRenderer", "fields": {"mesh": "cylinder"}},
        {"type": ")" +
           std::string(loading ? "PickPassengers" : "PickPeople") + R"(", "fields": {)" + fields +
           R"(}}],
      "children": [)" +
           children + "]}";
}

// The level starts inactive under its LevelsManager. The five cargo models are listed in the same
// order in GoodsItemList and as children, and cargoShown() relies on that order. Vehicle and
// stranger have gravity off, so they stay at the height they are moved to.
std::string sceneJson(const MissionLevel& level) {
    return R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
  {"name": "Levels", "components": [{"type": "LevelsManager", "fields": {"Levels": [{"ref": "L1"}]}}],
   "children": [
     {"name": "Level1", "id": "L1", "active": false,
      "components": [{"type": "Level", "fields": {"isPickUpLevel": )" +
           std::string(level.pickUp ? "true" : "false") + R"(, "goodType": )" +
           std::to_string(level.goodType) + R"(, "MissionInfo": "把武器箱运到前方基地。"}}],
      "children": [{"name": "Start"})" +
           zoneObject(level) + R"(]}]},
  {"name": "MainCamera", "tag": "MainCamera", "position": [5, 5, 5], "components": [
     {"type": "Camera", "id": "mainCam"},
     {"type": "DrivingCamera", "fields": {"thisCam": {"ref": "mainCam"}, "playerCar": {"ref": "car"}}}]},
  {"name": "HUD", "components": [
     {"type": "HudMenuManager", "fields": {"pickProgress": {"ref": "pick"}, "blackImage": {"ref": "flash"}}},
     {"type": "MissionStatementController", "fields": {"missionText": [{"ref": "label0"}, {"ref": "label1"}]}}],
   "children": [
     {"name": "PickRing", "id": "pick", "active": false, "components": [
        {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}}]},
     {"name": "Flash", "id": "flash", "active": false},
     {"name": "Label0", "id": "label0", "components": [{"type": "Text", "fields": {"text": "?"}}]},
     {"name": "Label1", "id": "label1", "components": [{"type": "Text", "fields": {"text": "?"}}]}]},
  {"name": "Vehicle", "tag": "PlayerMain", "position": [0, 1, 0], "components": [
     {"type": "Rigidbody", "fields": {"mass": 1200, "useGravity": false}},
     {"type": "CarController", "id": "car", "fields": {"canControl": true}}],
   "children": [
     {"name": "Body", "tag": "PlayerCollider",
      "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}]},
     {"name": "Cargo", "components": [{"type": "GoodsBehaviourController", "fields": {"GoodsItemList": [
        {"ref": "drums"}, {"ref": "missiles"}, {"ref": "boxes"}, {"ref": "squad"}, {"ref": "one"}]}}],
      "children": [
        {"name": "Drums", "id": "drums", "active": false},
        {"name": "Missiles", "id": "missiles", "active": false},
        {"name": "WeaponBoxes", "id": "boxes", "active": false},
        {"name": "Squad", "id": "squad", "active": false},
        {"name": "Soldier", "id": "one", "active": false}]}]},
  {"name": "Stranger", "position": [20, 1, 0], "components": [
     {"type": "Rigidbody", "fields": {"useGravity": false}},
     {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}]}
]})";
}

} // namespace

// The component types must be registered before the load, since the scene names them as text. The
// statics are set before it too, so that components waking up during the load see the wanted level
// and mode.
MissionScene::MissionScene(const MissionLevel& level) {
    app::registerGameTypes();
    MConstants::CurrentLevelNumber = 1;
    MConstants::CurrentGameMode =
        level.levelMode ? MConstants::GAME_MODES::LEVEL : MConstants::GAME_MODES::FREE;
    MConstants::isPassengerPicked = false;
    harness_ = std::make_unique<Harness>();
    harness_->writeScene("DodoDerudi_Env_Final", sceneJson(level));
    // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be used
    // in a constructor. A failed load is reported, but the object is still built.
    EXPECT_TRUE(harness_->loadScene("DodoDerudi_Env_Final"));
}

// The statics outlive the scene, so they are put back for the next test. The harness is a member
// and is destroyed after this body, so the scene still exists while they change. isGameOver is
// reset here and not in the constructor.
MissionScene::~MissionScene() {
    MConstants::CurrentLevelNumber = 8;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    MConstants::isPassengerPicked = false;
    MConstants::isGameOver = false;
}

SceneObject& MissionScene::vehicle() const {
    // Looked up by name on each call, so no pointer is kept. The scene must have loaded, as the
    // result is dereferenced directly.
    return *harness_->find("Vehicle");
}

void MissionScene::moveVehicleTo(const Vec3& position) {
    // A jump, not a drive: the vehicle does not pass through what lies between. Moving from kAway
    // to kZone puts it into the trigger within the one frame that follows.
    vehicle().transform().setPosition(position);
    harness_->step();
}

void MissionScene::moveStrangerTo(const Vec3& position) {
    harness_->find("Stranger")->transform().setPosition(position);
    harness_->step();
}

float MissionScene::ring() const {
    // Goes through the HUD's static instance, so it needs a loaded scene. The ring's object starts
    // out inactive with a fill of 0.
    return HudMenuManager::instance->pickProgress->getComponent<ui::Image>()->fillAmount();
}

// Returns child indexes, which equal goods types by the order in the scene text. With just
// WeaponBoxes showing the result is {2}; with no model showing it is empty.
std::vector<int> MissionScene::cargoShown() const {
    std::vector<int> shown;
    int k = 0;
    for (const Transform* model : harness_->find("Vehicle/Cargo")->transform().children()) {
        if (model->object().activeSelf()) {
            shown.push_back(k);
        }
        // Counts hidden models as well, or the indexes after the first hidden one would no longer
        // match the goods types.
        ++k;
    }
    return shown;
}

} // namespace tw::test
