/*
 * Turns driver input into vehicle motion once per physics step and reports the result. The fixed
 * step first makes sure the physics model matches the current body and wheels, then picks the
 * inputs, steps the model, copies its telemetry into the public fields and sets the engine sounds
 * from them. Wheel models are placed later, in the late update. Physics callbacks run beside this
 * path: triggers keep a count of colliders per water volume, and collisions are filtered before
 * they count as crashes. The settings shared through the engine supply the tags, the resetting
 * flag and the handling preset.
 */
#include "kits/vehicle/CarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "kits/vehicle/DrivingSettings.h"
#include "kits/vehicle/PlayerInputs.h"
#include "kits/vehicle/TouchButtons.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tw::kits {

namespace {

// An empty tag matches nothing, so a tag left unset in the settings switches its rule off.
bool hasTag(const SceneObject& object, const std::string& tag) {
    return !tag.empty() && object.compareTag(tag);
}

} // namespace

void CarWheel::describe(StructFields<CarWheel>& f) {
    f.field("collider", &CarWheel::collider)
        .field("model", &CarWheel::model)
        .field("steer", &CarWheel::steer)
        .field("power", &CarWheel::power)
        .field("handbrake", &CarWheel::handbrake);
}

void CarController::describe(TypeBuilder<CarController>& t) {
    t.field("canControl", &CarController::canControl)
        .field("externalController", &CarController::externalController)
        .field("tuning", &CarController::tuning)
        .field("wheels", &CarController::wheels)
        .field("engineSoundIdle", &CarController::engineSoundIdle)
        .field("engineSoundRev", &CarController::engineSoundRev)
        .field("crashSound", &CarController::crashSound)
        .field("minCrashSpeed", &CarController::minCrashSpeed);
}

Rigidbody* CarController::rigidbody() const {
    return object().getComponent<Rigidbody>();
}

float CarController::forwardSpeed() const {
    return dynamics_ != nullptr ? dynamics_->telemetry().forwardSpeed : 0.0f;
}

// The turn rate is overwritten in both cases, with 0 for a car that does not skid steer. Lock and
// wheel base are replaced only by positive values from a built model, so the caller's own figures
// stand until then.
void CarController::describeSteering(DriverTuning& driving) const {
    driving.maxTurnRate = tuning.skidSteer ? tuning.maxTurnRate : 0.0f;
    if (dynamics_ == nullptr) {
        return;
    }
    if (dynamics_->steerLock() > 0.0f) {
        driving.maxSteerAngle = dynamics_->steerLock();
    }
    if (dynamics_->wheelBase() > 0.0f) {
        driving.wheelBase = dynamics_->wheelBase();
    }
}

void CarController::onEnable() {
    for (const auto& sound : {engineSoundIdle, engineSoundRev}) {
        // A loop that is already playing is left alone, so switching the component on again does
        // not restart it.
        if (sound && !sound->isPlaying()) {
            sound->setLoop(true);
            sound->play();
        }
    }
}

// Dropping the model makes the next physics step build a new one. Clearing the water list means a
// later entry counts as the first again and calls the hook.
void CarController::onDisable() {
    dynamics_.reset();
    builtFor_ = nullptr;
    builtWheels_.clear();
    water_.clear();
}

// Returns false while the body is not in the physics world, and the step is then skipped. The
// model is kept only while the body and the whole sequence of physics wheels are the ones it was
// built from; a wheel swapped, added or removed forces a rebuild.
bool CarController::ensureDynamics() {
    Rigidbody* rb = rigidbody();
    PhysicsBody* body = rb != nullptr ? rb->physicsBody() : nullptr;
    if (body == nullptr) {
        dynamics_.reset();
        return false;
    }
    const auto wheelOf = [](const CarWheel& w) {
        return w.collider ? w.collider->physicsWheel() : nullptr;
    };
    if (dynamics_ != nullptr && body == builtFor_ &&
        std::ranges::equal(wheels, builtWheels_, {}, wheelOf)) {
        return true;
    }
    // The body or a wheel was made again (the vehicle was switched off and on): start afresh.
    rb->setCenterOfMass(tuning.centreOfMass);
    std::vector<VehicleWheel> driven;
    builtWheels_.clear();
    for (const CarWheel& w : wheels) {
        driven.push_back({wheelOf(w), w.steer, w.power, w.handbrake});
        // Recorded in the same order as the wheels, since the check above compares the two lists
        // element by element.
        builtWheels_.push_back(wheelOf(w));
    }
    dynamics_ = std::make_unique<VehicleDynamics>(*body, std::move(driven), tuning);
    builtFor_ = body;
    return true;
}

// The player comes first: with both flags set, the external inputs are ignored. Touch state is
// passed on only while the buttons' object is active in the scene.
VehicleInputs CarController::currentInputs() {
    if (canControl) {
        std::optional<TouchState> touch;
        if (const TouchButtons* buttons = engine().part<DrivingSettings>().touchButtons.get();
            buttons != nullptr && buttons->object().activeInHierarchy()) {
            touch = touchState(*buttons);
        }
        return readPlayerInputs(input(), touch);
    }
    if (externalController) {
        return external_;
    }
    // Nobody drives it: it stands on its hand brake rather than rolling away.
    VehicleInputs parked;
    parked.handbrake = 1.0f;
    return parked;
}

void CarController::fixedUpdate() {
    if (!ensureDynamics()) {
        return;
    }
    inputs_ = currentInputs();
    const DrivingSettings& settings = engine().part<DrivingSettings>();
    const VehicleTelemetry& t = dynamics_->step(inputs_, handlingPreset(settings.behaviorType),
                                                time().fixedDeltaTime(), settings.resetting);
    speed = t.speed;
    brakeInput = t.brake;
    throttleInput = t.throttle;
    steerInput = t.steer;
    handbrakeInput = std::clamp(inputs_.handbrake, 0.0f, 1.0f);
    engineRPM = t.engineRpm;
    currentGear = t.gear;
    reversing = t.reversing;
    updateSounds();
}

// With idle at 800 rpm and the maximum at 6000, 3400 rpm gives revs of 0.5: the idle loop plays at
// volume 0.425 and pitch 1.25, the revving one at full throttle at volume 0.4 and pitch 1.1.
void CarController::updateSounds() {
    const DrivetrainTuning& d = tuning.drivetrain;
    // At least 1, so equal idle and maximum rpm cannot cause a division by zero.
    const float span = std::max(d.maxRpm - d.idleRpm, 1.0f);
    const float revs = std::clamp((engineRPM - d.idleRpm) / span, 0.0f, 1.0f);
    // The floor keeps the revving loop audible when the throttle is released at high revs.
    const float load = std::max(throttleInput, 0.3f);
    // The idle loop fades into the revving one, and both rise in pitch with the revs.
    if (engineSoundIdle) {
        engineSoundIdle->setVolume(0.15f + 0.55f * (1.0f - revs));
        engineSoundIdle->setPitch(1.0f + 0.5f * revs);
    }
    if (engineSoundRev) {
        engineSoundRev->setVolume(0.8f * revs * load);
        engineSoundRev->setPitch(0.8f + 0.6f * revs);
    }
}

void CarController::lateUpdate() {
    for (const CarWheel& w : wheels) {
        if (w.collider && w.model) {
            Vec3 position;
            Quat rotation;
            w.collider->getWorldPose(position, rotation);
            w.model->transform().setPositionAndRotation(position, rotation);
        }
    }
}

// The hook runs once per stay in a volume, however many colliders follow the first. Two colliders
// entering take the count to 1 and then 2, and the entry goes only when both have left.
void CarController::onTriggerEnter(Collider& other) {
    if (!hasTag(other.object(), engine().part<DrivingSettings>().waterTag)) {
        return;
    }
    std::erase_if(water_, [](const WaterVolume& w) { return !w.volume; });
    auto it = std::find_if(water_.begin(), water_.end(),
                           [&](const WaterVolume& w) { return w.volume.get() == &other; });
    if (it != water_.end()) {
        ++it->inside; // another of this vehicle's colliders in the same water
        return;
    }
    water_.push_back({Handle<Collider>(other), 1});
    if (const auto& hook = engine().part<DrivingSettings>().onEnteredWater) {
        hook(*this);
    }
}

// No tag check is needed: a volume that was not recorded on entry is not found and is ignored.
void CarController::onTriggerExit(Collider& other) {
    auto it = std::find_if(water_.begin(), water_.end(),
                           [&](const WaterVolume& w) { return w.volume.get() == &other; });
    if (it != water_.end() && --it->inside <= 0) {
        water_.erase(it);
    }
}

void CarController::onCollisionEnter(const Collision& collision) {
    if (engine().part<DrivingSettings>().resetting) {
        return;
    }
    SceneObject* other = collision.object;
    // The vehicle's own cargo and its trailer knock against it all the time.
    if (other != nullptr && (hasTag(*other, engine().part<DrivingSettings>().cargoTag) ||
                             other->transform().isChildOf(transform()))) {
        return;
    }
    const float impact = glm::length(collision.relativeVelocity);
    if (impact < minCrashSpeed) {
        return;
    }
    // Counted before the signal goes out, so a listener reading the crash count sees this crash
    // included.
    ++crashCount_;
    if (crashSound) {
        // Volume grows with impact speed up to 15 m/s: 6 m/s plays at 0.4, and anything under 3
        // m/s stays at 0.2.
        crashSound->setVolume(std::clamp(impact / 15.0f, 0.2f, 1.0f));
        crashSound->play();
    }
    crashed_.emit(impact, other);
}

} // namespace tw::kits
