#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

class LevelRoute;
namespace kits {
class AIDriver;
class CarController;
} // namespace kits

// Plays a level without a player: presses the start button, then has the kit's computer driver
// drive the player's vehicle along the level's route, stopping at the route's stop points for
// as long as the level waits for a pick-up, and holds the vehicle once the run is over. A
// vehicle that stays stuck or lies on its side is put back at the last reset point, as a player
// would do.
class Autopilot : public Component {
    TW_COMPONENT(Autopilot)
public:
    static void describe(TypeBuilder<Autopilot>& t);

    // Longest wait at a stop point before it drives on regardless.
    float maxWaitSeconds = 90.0f;
    // Seconds without progress along the route, or lying over, before a reset.
    float stuckSeconds = 12.0f;
    float overturnedSeconds = 3.0f;
    // On a vehicle with a missile launcher: the fire button is pressed whenever an enemy is in
    // its sights, at most this often.
    float fireEverySeconds = 1.5f;

    // The route being driven; null before the vehicle has been found.
    const LevelRoute* route() const;
    int leg() const { return leg_; }
    bool waiting() const { return waiting_; }
    int resets() const { return resets_; }

protected:
    void update() override;
    void fixedUpdate() override;

private:
    bool attach(kits::CarController& car);
    void driveLeg(int leg);
    // The route points of leg `leg`: from the previous stop point (or the start) to the next.
    std::vector<int> legPoints(int leg) const;
    int legCount() const;
    void watchProgress(kits::CarController& car);

    bool pressed_ = false;
    Handle<kits::CarController> car_;
    Handle<kits::AIDriver> driver_;
    Handle<LevelRoute> route_;
    int leg_ = 0;
    bool waiting_ = false;
    float waited_ = 0.0f;
    float bestAlong_ = 0.0f;
    float sinceProgress_ = 0.0f;
    float overturned_ = 0.0f;
    int resets_ = 0;
    float sinceFired_ = 0.0f;
};

} // namespace tw
