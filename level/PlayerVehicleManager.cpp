/*
 * Chooses, places and hands over the vehicle the player drives. start() settles the vehicle index
 * from the save and the level, then Spawn() finds a place, copies the template, scales the copy by
 * the garage's stats and gives it to camera, follower and minimap through takeControl(). From then
 * on vehicle_ is the shared answer to who is being driven. The physics step adds up the distance
 * covered, and code that moves or swaps the vehicle clears haveLastSeen_ so that the jump is not
 * counted.
 */
#include "level/PlayerVehicleManager.h"

#include "core/DefaultData.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "kits/follow/Follow.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DrivingCamera.h"
#include "kits/vehicle/DrivingSettings.h"
#include "kits/vehicle/Trailer.h"
#include "level/CheckPointController.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/rules/LevelCar.h"
#include "services/AdsManager.h"

#include <optional>
#include <string>

namespace tw {

namespace {

// How long the driving settings stay marked as resetting after ResetCar().
constexpr float kResetWindow = 0.1f;
constexpr float kResetLift = 3.0f;
// Behaviours are numbered 0 to 5; InitBehavior() ignores anything else.
constexpr int kBehaviourCount = 6;

bool levelMode() {
    return MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL;
}

} // namespace

void PlayerVehicleManager::describe(TypeBuilder<PlayerVehicleManager>& t) {
    t.field("selectableVehicles", &PlayerVehicleManager::selectableVehicles)
        .field("selectedCarIndex", &PlayerVehicleManager::selectedCarIndex)
        .field("selectedBehaviorIndex", &PlayerVehicleManager::selectedBehaviorIndex)
        .field("lastPosition", &PlayerVehicleManager::lastPosition)
        .field("PlayerFollower", &PlayerVehicleManager::PlayerFollower)
        .field("PauseMenu", &PlayerVehicleManager::PauseMenu)
        .field("countAd", &PlayerVehicleManager::countAd)
        .field("miniMap", &PlayerVehicleManager::miniMap)
        .field("Coins", &PlayerVehicleManager::Coins)
        .field("ReverseBrake", &PlayerVehicleManager::ReverseBrake)
        .field("horn", &PlayerVehicleManager::horn)
        .field("AddCoinText", &PlayerVehicleManager::AddCoinText)
        .field("goldText", &PlayerVehicleManager::goldText)
        .field("fireBtn", &PlayerVehicleManager::fireBtn)
        .method("HornSound", &PlayerVehicleManager::HornSound)
        .method("PauseGame", &PlayerVehicleManager::PauseGame)
        .method("hideAddCoin", &PlayerVehicleManager::hideAddCoin)
        .method("ResetCar", &PlayerVehicleManager::ResetCar)
        .method("isReset", &PlayerVehicleManager::isReset)
        .method("SelectVehicle", &PlayerVehicleManager::SelectVehicle)
        .method("SelectBehavior", &PlayerVehicleManager::SelectBehavior)
        .method("InitBehavior", &PlayerVehicleManager::InitBehavior)
        .method("RestartScene", &PlayerVehicleManager::RestartScene)
        .method("Quit", &PlayerVehicleManager::Quit);
}

void PlayerVehicleManager::awake() {
    instance = this;
    if (const PlayerDataController* save = PlayerDataController::Instance.get()) {
        if (ui::Text* label = goldText.get()) {
            label->setText(std::to_string(save->playerData.PlayerGold));
        }
    }
}

void PlayerVehicleManager::start() {
    // The garage's choice; a level then gives its own vehicle, free mode drives the choice.
    if (const PlayerDataController* save = PlayerDataController::Instance.get()) {
        // The garage's numbers and the indices of selectableVehicles are two separate countings.
        // applyStats() converts back the other way when it looks up the saved stats.
        selectedCarIndex =
            level::rules::vehicleOfGarageNumber(save->playerData.selectedVehicleNumber());
    }
    // Has to come after the garage's choice, which it may replace, and before Spawn(), which reads
    // the index.
    if (levelMode()) {
        SetLevelCar();
    }
    engine().part<kits::DrivingSettings>().behaviorType = 0;
    Spawn();
    if (AdsManager* ads = AdsManager::instance.get()) {
        if (levelMode()) {
            ads->RemoveBanner();
        } else {
            ads->RequestBanner();
        }
        ads->RequestInterstitial();
    }
}

kits::CarController* PlayerVehicleManager::playerVehicle() const {
    return vehicle_.get();
}

// Puts the current vehicle at the given pose, at rest. Returns false and changes nothing when
// there is no vehicle.
bool PlayerVehicleManager::placeVehicle(const Vec3& position, const Quat& rotation) {
    kits::CarController* vehicle = vehicle_.get();
    if (vehicle == nullptr) {
        return false;
    }
    // Both velocities are cleared, or the vehicle would carry its old motion and spin on from the
    // new place.
    if (Rigidbody* body = vehicle->rigidbody()) {
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
    vehicle->transform().setRotation(rotation);
    vehicle->transform().setPosition(position);
    haveLastSeen_ = false;
    return true;
}

void PlayerVehicleManager::SetLevelCar() {
    const std::optional<level::rules::LevelCar> car =
        level::rules::levelCar(MConstants::CurrentLevelNumber);
    // A level without an entry keeps the garage's choice, and the fire button is then hidden.
    if (car) {
        selectedCarIndex = car->vehicle;
    }
    if (fireBtn) {
        fireBtn->setActive(car && car->fireButton);
    }
}

// The place is looked for in steps: the current level's marker, in free mode then the marker of a
// random level, and last the driving camera's own pose. Without a levels manager or a valid
// template it logs an error and leaves the player without a vehicle.
void PlayerVehicleManager::Spawn() {
    LevelsManager* levels = LevelsManager::instance.get();
    if (levels == nullptr) {
        log().error("no levels manager: the vehicle is not placed");
        return;
    }
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (const Level* level = levels->level(MConstants::CurrentLevelNumber);
        level != nullptr && level->LastKnownPosition) {
        position = level->LastKnownPosition->transform().position();
        rotation = level->LastKnownPosition->transform().rotation();
        level->LastKnownPosition->setActive(false);
    }
    if (levelMode()) {
        if (Coins) {
            Coins->setActive(false);
        }
    } else {
        // k counts from 0 and level() from 1, so k = 0 asks for level 1. If that level is missing
        // or has no marker, the pose found above stays.
        const int k = random().rangeInt(0, static_cast<int>(levels->Levels.size()));
        if (const Level* level = levels->level(k + 1);
            level != nullptr && level->LastKnownPosition) {
            position = level->LastKnownPosition->transform().position();
            rotation = level->LastKnownPosition->transform().rotation();
        }
        if (Coins) {
            Coins->setActive(true);
        }
    }
    auto* camera = engine().findObjectOfType<kits::DrivingCamera>();
    // A position of exactly zero stands for no marker found.
    if (position == Vec3(0.0f) && camera != nullptr) {
        position = camera->transform().position();
        rotation = camera->transform().rotation();
    }
    // The negative test comes first because the cast would turn -1 into a huge unsigned index. The
    // last test catches a slot that exists but holds no vehicle.
    if (selectedCarIndex < 0 ||
        static_cast<std::size_t>(selectedCarIndex) >= selectableVehicles.size() ||
        !selectableVehicles[static_cast<std::size_t>(selectedCarIndex)]) {
        log().error("no vehicle template " + std::to_string(selectedCarIndex) + " to place");
        return;
    }
    const kits::CarController& original =
        *selectableVehicles[static_cast<std::size_t>(selectedCarIndex)];
    // The copy starts 1 above the chosen place. Stats are applied to it alone, so the template
    // keeps its own tuning.
    kits::CarController& vehicle =
        engine().instantiate(original, position + Vec3(0.0f, 1.0f, 0.0f), rotation);
    // Stats come before control: once takeControl() has set vehicle_, NitroBoost can pick the
    // vehicle up and save its numbers as the base to return to, and the upgrades have to be in
    // them by then.
    applyStats(vehicle);
    takeControl(vehicle);
}

// Scales the tuning by how the saved stats compare with the first-run ones. It multiplies in
// place, so it may run only once per copy: a scale of 1.2 applied twice would give 1.44. Without a
// save or an entry for this vehicle the template's tuning stays.
void PlayerVehicleManager::applyStats(kits::CarController& vehicle) {
    const PlayerDataController* save = PlayerDataController::Instance.get();
    if (save == nullptr) {
        return;
    }
    const int number = level::rules::garageNumberOfVehicle(selectedCarIndex);
    const PlayerCar* now = save->playerData.vehicle(number);
    const DataContainerCar* firstRun = save->firstRunVehicle(number);
    if (now == nullptr || firstRun == nullptr) {
        return;
    }
    // Stored for playerStats() too, from which NitroBoost takes the n2o value that shapes its
    // burn.
    stats_ = {now->Speed, now->Acceleration, now->Control, now->N2O};
    const level::rules::HandlingScale scale = level::rules::handlingScale(
        stats_, {firstRun->Speed, firstRun->Acceleration, firstRun->Control, firstRun->N2O});
    kits::VehicleTuning& tuning = vehicle.tuning;
    tuning.drivetrain.maxSpeed *= scale.topSpeed;
    // Only y, the torque, is scaled; the curve's points keep their x.
    for (Vec2& point : tuning.drivetrain.torqueCurve) {
        point.y *= scale.torque;
    }
    tuning.steerSpeed *= scale.steering;
}

void PlayerVehicleManager::takeControl(kits::CarController& vehicle) {
    if (kits::Follow* follower = PlayerFollower.get()) {
        follower->SetTarget(&vehicle.object());
        follower->setEnabled(true);
    }
    vehicle.canControl = true;
    if (auto* camera = engine().findObjectOfType<kits::DrivingCamera>()) {
        camera->setPlayerCar(&vehicle);
    }
    if (kits::MiniMap* map = miniMap.get()) {
        map->SetTarget(&vehicle.object());
    }
    vehicle_ = vehicle;
    // The next physics step then only records a position, so the gap between the old vehicle and
    // this one adds no distance.
    haveLastSeen_ = false;
}

void PlayerVehicleManager::switchVehicle(kits::CarController& vehicle) {
    for (kits::CarController* car : engine().findObjectsOfType<kits::CarController>()) {
        // The player's own vehicle goes too while a computer driver (the autopilot) has it.
        if ((car->canControl || car == vehicle_.get()) && car != &vehicle) {
            car->object().setActive(false);
        }
    }
    // Comes after the loop, which still needs vehicle_ to name the old vehicle in order to switch
    // it off.
    takeControl(vehicle);
    vehicle.object().setActive(true);
}

// Puts the vehicle back at the checkpoint chain's reset point. It takes the vehicle from the
// driving camera, not from vehicle_. The resetting mark is set even if there is nothing to move,
// and the delayed call clears it either way.
void PlayerVehicleManager::ResetCar() {
    engine().part<kits::DrivingSettings>().resetting = true;
    // The method is called by name, so this text has to match the one registered in describe().
    invoke("isReset", kResetWindow);
    auto* camera = engine().findObjectOfType<kits::DrivingCamera>();
    kits::CarController* vehicle = camera != nullptr ? camera->playerCar.get() : nullptr;
    const CheckPointController* chain = CheckPointController::instance.get();
    if (vehicle == nullptr || chain == nullptr || !chain->resetPoint) {
        return;
    }
    const Transform& point = chain->resetPoint->transform();
    if (Rigidbody* body = vehicle->rigidbody()) {
        body->setVelocity(Vec3(0.0f));
    }
    vehicle->transform().setRotation(point.rotation());
    // Set down from above the point: a reset point at height 12 puts the vehicle at 15.
    vehicle->transform().setPosition(point.position() + Vec3(0.0f, kResetLift, 0.0f));
    if (auto* trailer = vehicle->object().getComponentInChildren<kits::Trailer>()) {
        // The identity rotation, w first, lines the trailer up with its parent; otherwise it would
        // keep the angle it had before the reset.
        trailer->transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (Rigidbody* body = trailer->rigidbody()) {
            body->setVelocity(Vec3(0.0f));
        }
    }
    haveLastSeen_ = false;
}

// Asks nothing, despite its name: it ends the window that ResetCar() opened.
void PlayerVehicleManager::isReset() {
    engine().part<kits::DrivingSettings>().resetting = false;
}

void PlayerVehicleManager::HornSound() {
    if (audio::AudioSource* sound = horn.get()) {
        sound->play();
    }
}

void PlayerVehicleManager::PauseGame() {
    if (PauseMenu) {
        PauseMenu->setActive(true);
    }
}

// Also rewrites the gold label from the save, so the total shown is current once the message goes.
void PlayerVehicleManager::hideAddCoin() {
    if (AddCoinText) {
        AddCoinText->setActive(false);
    }
    const PlayerDataController* save = PlayerDataController::Instance.get();
    if (ui::Text* label = goldText.get(); label != nullptr && save != nullptr) {
        label->setText(std::to_string(save->playerData.PlayerGold));
    }
}

void PlayerVehicleManager::SelectVehicle(int index) {
    selectedCarIndex = index;
}

// Only remembers the choice; it is put to use by InitBehavior().
void PlayerVehicleManager::SelectBehavior(int index) {
    selectedBehaviorIndex = index;
}

void PlayerVehicleManager::InitBehavior() {
    if (selectedBehaviorIndex < 0 || selectedBehaviorIndex >= kBehaviourCount) {
        return;
    }
    engine().part<kits::DrivingSettings>().behaviorType = selectedBehaviorIndex;
    scenes().reload();
}

void PlayerVehicleManager::RestartScene() {
    scenes().reload();
}

void PlayerVehicleManager::Quit() {
    engine().quit();
}

// Adds the straight line between two physics steps: from (0, 0, 0) to (3, 0, 4) is 5. The first
// step after a spawn, switch or reset has no earlier point and only stores one.
void PlayerVehicleManager::fixedUpdate() {
    const kits::CarController* vehicle = vehicle_.get();
    if (vehicle == nullptr) {
        return;
    }
    const Vec3 at = vehicle->transform().position();
    if (haveLastSeen_) {
        distance_ += glm::length(at - lastSeen_);
    }
    lastSeen_ = at;
    haveLastSeen_ = true;
}

} // namespace tw
