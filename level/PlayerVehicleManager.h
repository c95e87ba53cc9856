#pragma once

#include "engine/core/Component.h"
#include "level/rules/VehicleStats.h"

#include <vector>

namespace tw {

namespace audio {
class AudioSource;
}
namespace ui {
class Text;
}
namespace kits {
class CarController;
class Follow;
class MiniMap;
} // namespace kits

// Chooses the level's vehicle, places a copy of it at the level's start point and hands it to
// the driving camera, the chase follower and the minimap; later puts it back at the last reset
// point, switches the player to another vehicle, opens the pause menu and shows the gold.
class PlayerVehicleManager : public Component {
    TW_COMPONENT(PlayerVehicleManager)
public:
    static void describe(TypeBuilder<PlayerVehicleManager>& t);

    // The vehicle templates: PLAIN_TRUCK, HILUX, TANK, MODEL_TRUCK, ARMY_TRUCK.
    std::vector<Handle<kits::CarController>> selectableVehicles;
    int selectedCarIndex = 0;
    int selectedBehaviorIndex = 0;
    Handle<SceneObject> lastPosition;
    Handle<kits::Follow> PlayerFollower;
    Handle<SceneObject> PauseMenu;
    static inline Handle<PlayerVehicleManager> instance;
    int countAd = 0;
    Handle<kits::MiniMap> miniMap;
    // The collectable coins, shown only in free mode.
    Handle<SceneObject> Coins;
    // The brake and reverse indicator (the touch buttons switch it).
    Handle<SceneObject> ReverseBrake;
    Handle<audio::AudioSource> horn;
    Handle<SceneObject> AddCoinText;
    Handle<ui::Text> goldText;
    // The missile fire button, shown only on tank levels.
    Handle<SceneObject> fireBtn;

    void HornSound();
    void PauseGame();
    void hideAddCoin();
    void ResetCar();
    void isReset();
    // Hands control to a vehicle already in the scene.
    void switchVehicle(kits::CarController& vehicle);
    void SelectVehicle(int index);
    void SelectBehavior(int index);
    void InitBehavior();
    void RestartScene();
    void Quit();
    void SetLevelCar();
    void Spawn();

    // The vehicle under the player's control (the one spawned or switched to); null before.
    kits::CarController* playerVehicle() const;
    // Puts that vehicle at a placement, at rest; the jump counts as no distance driven. False
    // when there is no vehicle.
    bool placeVehicle(const Vec3& position, const Quat& rotation);
    // Metres it has moved since the scene started, reset teleports left out.
    double distanceTravelled() const { return distance_; }
    // The record's stats of the vehicle spawned (zero before), which shaped its handling.
    const level::rules::VehicleStats& playerStats() const { return stats_; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    void takeControl(kits::CarController& vehicle);
    void applyStats(kits::CarController& vehicle);

    Handle<kits::CarController> vehicle_;
    Vec3 lastSeen_{0.0f};
    bool haveLastSeen_ = false;
    double distance_ = 0.0;
    level::rules::VehicleStats stats_;
};

} // namespace tw
