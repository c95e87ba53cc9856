/*
 * Lets code outside the level scene start a run, hand it to the autopilot, move the player's
 * vehicle and read back results. The functions keep no state of their own: each looks up the
 * scene's components when called and reports a missing one through false, zero or an empty result.
 * Most reach the vehicle through PlayerVehicleManager.
 */
#include "level/LevelRun.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "level/Autopilot.h"
#include "level/GameOverMenuManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"

#include <bit>
#include <cmath>

namespace tw::level {

namespace {

// A teleport to the ground starts from this high and lands the vehicle this far above it, as
// the level set-up does at the start point.
constexpr float kGroundSearchHeight = 2000.0f;
constexpr float kGroundLift = 1.0f;

// Presses start once, in its first frame update, then goes.
class StartPress : public Component {
    TW_COMPONENT(StartPress)
protected:
    void update() override {
        // Looked up again here because the start sequence pressStart saw may be gone by this
        // frame. The object is destroyed either way, so the press is tried once.
        if (auto* ready = engine().findObjectOfType<ReadyToGO>()) {
            ready->StartGame();
        }
        engine().destroy(object());
    }
};

} // namespace

bool pressStart(Engine& engine) {
    if (engine.findObjectOfType<ReadyToGO>() == nullptr) {
        return false;
    }
    engine.createObject("StartPress").addComponent<StartPress>();
    return true;
}

bool enableAutopilot(Engine& engine) {
    if (engine.findObjectOfType<PlayerVehicleManager>() == nullptr) {
        return false;
    }
    // A repeated call keeps the autopilot already there and still returns true.
    if (engine.findObjectOfType<Autopilot>() == nullptr) {
        engine.createObject("Autopilot").addComponent<Autopilot>();
    }
    return true;
}

RunResult readRunResult(Engine& engine) {
    RunResult result;
    if (const auto* screen = engine.findObjectOfType<GameOverMenuManager>(true)) {
        // winOrLose stays empty until the panel has opened, so an empty string means no result yet
        // rather than a loss.
        result.resultShown = !screen->winOrLose.empty();
        result.won = screen->winOrLose == "Won";
        result.reason = screen->shownReason();
    }
    return result;
}

bool teleportPlayer(Engine& engine, const Vec3& position, bool onGround,
                    std::optional<float> yawDegrees) {
    PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    kits::CarController* vehicle = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    if (vehicle == nullptr) {
        return false;
    }
    Vec3 at = position;
    if (onGround) {
        // The first thing below that is not the vehicle itself.
        const Vec3 top(position.x, kGroundSearchHeight, position.z);
        const Rigidbody* own = vehicle->rigidbody();
        std::optional<RaycastHit> ground;
        // Casts straight down until something other than the vehicle is hit. Each hit on the
        // vehicle's own body restarts the ray 1 cm below that point, so the search keeps moving
        // down and ends at the ground or with no hit.
        for (Vec3 from = top;;) {
            ground = engine.part<PhysicsSystem>().raycast(from, Vec3(0.0f, -1.0f, 0.0f));
            if (!ground || own == nullptr ||
                Rigidbody::nearest(ground->collider->object()) != own) {
                break;
            }
            from = ground->point - Vec3(0.0f, 0.01f, 0.0f);
        }
        if (!ground) {
            return false;
        }
        // Ground at y 12.5 puts the vehicle at 13.5.
        at.y = ground->point.y + kGroundLift;
    }
    const Vec3 forward = vehicle->transform().forward();
    // Without a given yaw the heading comes from the forward vector's x and z, so (1,0,0) gives
    // 90. Pitch and roll are dropped in both cases, which sets the vehicle upright.
    const float yaw = yawDegrees.value_or(glm::degrees(std::atan2(forward.x, forward.z)));
    return vehicles->placeVehicle(at, quatFromEuler(Vec3(0.0f, yaw, 0.0f)));
}

std::optional<std::uint64_t> playerVehicleTuning(Engine&) {
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    const kits::CarController* vehicle = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    if (vehicle == nullptr) {
        return std::nullopt;
    }
    const Rigidbody* body = vehicle->rigidbody();
    const float mass = body != nullptr ? body->mass() : 0.0f;
    // Mixes in the exact bits of the mass, so even a tiny change in it alters the number. Without
    // a body the mass is 0, whose bits are all zero, and the tuning fingerprint stays as it is.
    return kits::tuningFingerprint(vehicle->tuning) ^
           (std::uint64_t{std::bit_cast<std::uint32_t>(mass)} * 0x9e3779b97f4a7c15ULL);
}

double distanceTravelled(Engine& engine) {
    const auto* vehicles = engine.findObjectOfType<PlayerVehicleManager>();
    return vehicles != nullptr ? vehicles->distanceTravelled() : 0.0;
}

double vehicleSpeed(Engine&) {
    // Asked after every step, so no search.
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    // Both the manager and its vehicle may be absent, for example before a level has loaded;
    // either gives 0.
    const kits::CarController* vehicle = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    return vehicle != nullptr ? vehicle->speed : 0.0;
}

} // namespace tw::level
