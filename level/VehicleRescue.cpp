/*
 * Feeds the player's vehicle to a RescueWatch on each physics step and carries out what it
 * answers. fixedUpdate() builds the VehicleState, lets the watch do all the timing, then calls
 * putBack() or right(), which both move the vehicle through PlayerVehicleManager. The hint is
 * updated last, from the state the watch is left in.
 */
#include "level/VehicleRescue.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPointController.h"
#include "level/LevelTerrain.h"
#include "level/PlayerVehicleManager.h"

#include <cmath>

namespace tw {

namespace {

// How far the vehicle's origin may sink below the ground's surface before it counts as fallen
// through: wheels and bodies dip into soft ground a little.
constexpr float kUnderGround = 2.0f;
// The put-back lands as a reset does; righting lifts just clear of the ground.
constexpr float kPutBackLift = 3.0f;
constexpr float kRightingLift = 1.5f;
constexpr float kThrottleHeld = 0.1f;

} // namespace

void VehicleRescue::describe(TypeBuilder<VehicleRescue>& t) {
    t.field("stuckHint", &VehicleRescue::stuckHint);
}

void VehicleRescue::fixedUpdate() {
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    kits::CarController* vehicle = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    // The watch is not stepped here, so its counts pause instead of being cleared.
    if (vehicle == nullptr || MConstants::isGameOver) {
        showHint(false);
        return;
    }
    // A different vehicle in play: the pose it has at this first sight becomes its fallback start,
    // and the restart keeps seconds counted for the previous vehicle from being charged to it.
    if (watched_.get() != vehicle) {
        watched_ = *vehicle;
        startPosition_ = vehicle->transform().position();
        startRotation_ = vehicle->transform().rotation();
        watch_.restart();
    }
    level::rules::VehicleState state;
    state.position = vehicle->transform().position();
    state.up = vehicle->transform().up();
    state.outOfMap = outOfMap(state.position);
    state.throttleHeld = vehicle->lastInputs().throttle > kThrottleHeld;
    switch (watch_.step(state, engine().time().fixedDeltaTime())) {
    case level::rules::Rescue::PutBack:
        putBack();
        break;
    case level::rules::Rescue::Right:
        right(*vehicle);
        break;
    case level::rules::Rescue::None:
        break;
    }
    // After a rescue the watch has restarted itself, so this also hides the hint.
    showHint(watch_.stuck());
}

// Without a terrain, or with an empty height grid, there is no border to measure against and
// nothing counts as outside.
bool VehicleRescue::outOfMap(const Vec3& position) const {
    const LevelTerrain* terrain = LevelTerrain::instance.get();
    if (terrain == nullptr || terrain->grid().heights.empty()) {
        return false;
    }
    // The border test comes first, so the ground height is looked up only for points within the
    // border. Over ground at 10 m, a height of 7.9 m counts as fallen through and 8.1 m does not.
    return level::distanceInside(terrain->grid(), position.x, position.z) < 0.0f ||
           position.y < terrain->heightAt(position.x, position.z) - kUnderGround;
}

// Called only from fixedUpdate(), which has already found the vehicle through
// PlayerVehicleManager::instance, hence no null check here. The lift is added to a reset point
// only; the start pose is used as recorded.
void VehicleRescue::putBack() {
    Vec3 position = startPosition_;
    Quat rotation = startRotation_;
    if (const CheckPointController* chain = CheckPointController::instance.get();
        chain != nullptr && chain->resetPoint) {
        position = chain->resetPoint->transform().position() + Vec3(0.0f, kPutBackLift, 0.0f);
        rotation = chain->resetPoint->transform().rotation();
    }
    PlayerVehicleManager::instance->placeVehicle(position, rotation);
}

void VehicleRescue::right(kits::CarController& vehicle) {
    // The heading is kept: the direction the nose points, seen from above.
    const Vec3 forward = vehicle.transform().forward();
    // Yaw is measured from +z towards +x: a nose along +x gives atan2(1, 0), a quarter turn.
    // Rebuilding the rotation from yaw alone drops pitch and roll.
    const float yaw = std::atan2(forward.x, forward.z);
    PlayerVehicleManager::instance->placeVehicle(vehicle.transform().position() +
                                                     Vec3(0.0f, kRightingLift, 0.0f),
                                                 glm::angleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f)));
}

void VehicleRescue::showHint(bool shown) {
    if (SceneObject* hint = stuckHint.get(); hint != nullptr && hint->activeSelf() != shown) {
        hint->setActive(shown);
    }
}

} // namespace tw
