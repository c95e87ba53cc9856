/*
 * Burns nitro by scaling the drivetrain numbers of the player's vehicle and later putting them
 * back. A press is held in pressed_ until the next physics step, which first follows any change of
 * vehicle, then steps the tank, applies the burn and updates the gauge.
 */
#include "level/NitroBoost.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "kits/vehicle/CarController.h"
#include "level/PlayerVehicleManager.h"

namespace tw {

namespace {

// The garage's full N2O bar.
constexpr float kFullN2O = 100.0f;

} // namespace

void NitroBoost::describe(TypeBuilder<NitroBoost>& t) {
    t.field("gauge", &NitroBoost::gauge).method("Boost", &NitroBoost::Boost);
}

void NitroBoost::Boost() {
    pressed_ = true;
}

void NitroBoost::update() {
    // Presses are caught per frame and burnt on the next physics step.
    if (input().keyDown("left shift") || input().keyDown("right shift") ||
        input().gamepadButtonDown("x")) {
        pressed_ = true;
    }
}

void NitroBoost::fixedUpdate() {
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    follow(vehicles != nullptr ? vehicles->playerVehicle() : nullptr);
    if (!vehicle_) {
        pressed_ = false;
        return;
    }
    tank_ = level::rules::stepNitro(tank_, pressed_, time().fixedDeltaTime(), tuning_);
    pressed_ = false;
    applyBurn(tank_.burning);
    if (ui::Image* image = gauge.get(); image != nullptr && image->fillAmount() != tank_.fill) {
        image->setFillAmount(tank_.fill);
    }
}

// Without this the vehicle would keep its raised numbers, as no further physics step would end the
// burn.
void NitroBoost::onDisable() {
    applyBurn(false);
}

void NitroBoost::follow(kits::CarController* vehicle) {
    if (vehicle == vehicle_.get()) {
        return;
    }
    // Has to run before vehicle_ changes, because applyBurn() restores whichever vehicle that
    // handle holds.
    applyBurn(false);
    // applyBurn() returns early if the old vehicle is gone, which would leave the flag set for the
    // new one.
    applied_ = false;
    vehicle_ = vehicle;
    tank_ = {};
    if (vehicle == nullptr) {
        return;
    }
    baseTopSpeed_ = vehicle->tuning.drivetrain.maxSpeed;
    baseTorque_ = vehicle->tuning.drivetrain.torqueCurve;
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    tuning_ = level::rules::nitroTuning(vehicles != nullptr ? vehicles->playerStats().n2o : 0.0f,
                                        kFullN2O);
}

void NitroBoost::applyBurn(bool burning) {
    kits::CarController* vehicle = vehicle_.get();
    if (vehicle == nullptr || burning == applied_) {
        return;
    }
    applied_ = burning;
    // Both results start from the saved base, so repeated burns never add up: a gain of 0.2 takes
    // 100 to 120, and ending it gives exactly 100 again.
    const float torque = burning ? 1.0f + tuning_.torqueGain : 1.0f;
    kits::DrivetrainTuning& drive = vehicle->tuning.drivetrain;
    drive.maxSpeed = baseTopSpeed_ * (burning ? 1.0f + tuning_.topSpeedGain : 1.0f);
    for (std::size_t i = 0; i < drive.torqueCurve.size() && i < baseTorque_.size(); ++i) {
        drive.torqueCurve[i].y = baseTorque_[i].y * torque;
    }
}

} // namespace tw
