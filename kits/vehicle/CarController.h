#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "kits/vehicle/RouteFollower.h"
#include "kits/vehicle/VehicleDynamics.h"

#include <memory>
#include <vector>

namespace tw {
class Collider;
class Rigidbody;
class WheelCollider;
namespace audio {
class AudioSource;
}
} // namespace tw

namespace tw::kits {

class TouchButtons;

// One wheel of a vehicle template: its collider, the model that shows it, and its job.
struct CarWheel {
    Handle<WheelCollider> collider;
    Handle<SceneObject> model; // placed where the wheel is after every step; may be empty
    bool steer = false;
    bool power = false;
    bool handbrake = false;

    static void describe(StructFields<CarWheel>& f);
};

// Drives a vehicle: a Rigidbody on the same object with wheel colliders below it. Each physics step
// it takes its inputs from whichever driver is in control: the player (keyboard, game controller
// and touch buttons, see PlayerInputs.h) while control input is on, else a computer driver through
// setExternalInputs; one nobody drives holds its hand brake. It reports its
// speed and brake input every physics step, plays its engine and crash sounds, ignores crashes
// with the game's cargo and tells the game when it drives into water (both tags from the
// DrivingSettings).
class CarController : public Component {
    TW_COMPONENT(CarController)
public:
    static void describe(TypeBuilder<CarController>& t);

    // Scene data.
    bool canControl = false;         // takes the player's input
    bool externalController = false; // driven by a computer driver
    VehicleTuning tuning;
    std::vector<CarWheel> wheels;
    Handle<audio::AudioSource> engineSoundIdle; // looping, loudest at idle
    Handle<audio::AudioSource> engineSoundRev;  // looping, loudest at high rpm
    Handle<audio::AudioSource> crashSound;
    float minCrashSpeed = 3.0f; // m/s of impact below which a knock is no crash

    // Reported after every physics step.
    float speed = 0.0f;      // km/h, whatever the direction
    float brakeInput = 0.0f; // 0..1, the service brake as applied
    float throttleInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float engineRPM = 0.0f;
    int currentGear = 0;
    bool reversing = false;

    // The computer driver's inputs for the next physics steps; used while externalController is
    // set and control input is off.
    void setExternalInputs(const VehicleInputs& inputs) { external_ = inputs; }
    const VehicleInputs& lastInputs() const { return inputs_; }
    // Signed km/h along the vehicle's nose.
    float forwardSpeed() const;

    // Every crash that counted: the impact speed (m/s) and what was hit.
    [[nodiscard]] Connection onCrash(std::function<void(float, SceneObject*)> listener) {
        return crashed_.connect(std::move(listener));
    }
    int crashCount() const { return crashCount_; }

    // Tells a computer driver how this car steers: its lock at the present speed, its wheel
    // base, and for tracks the turn rate of full steering.
    void describeSteering(DriverTuning& driving) const;

    Rigidbody* rigidbody() const;
    // The driving physics, while the body and its wheels are in the world.
    VehicleDynamics* dynamics() const { return dynamics_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool ensureDynamics();
    VehicleInputs currentInputs();
    void updateSounds();

    std::unique_ptr<VehicleDynamics> dynamics_;
    PhysicsBody* builtFor_ = nullptr;
    std::vector<RaycastWheel*> builtWheels_;
    VehicleInputs external_;
    VehicleInputs inputs_;
    Signal<float, SceneObject*> crashed_;
    int crashCount_ = 0;
    // Water volumes the vehicle is in, with how many of its colliders are inside each.
    struct WaterVolume {
        Handle<Collider> volume;
        int inside = 0;
    };
    std::vector<WaterVolume> water_;
};

} // namespace tw::kits
