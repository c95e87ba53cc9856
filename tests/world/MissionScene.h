#pragma once

#include "engine/harness/Harness.h"

#include <memory>
#include <string_view>

namespace tw::test {

enum class Zone { None, Loading, Boarding };

struct MissionLevel {
    bool pickUp = false;
    int goodType = 2;
    Zone zone = Zone::None;
    bool hidePassengar = false;
    bool levelMode = true;
};

// A small level scene for the mission components: one level with the given switches and zone,
// the HUD's ring and black fade, the mission labels, a main camera with the driving camera, a
// floor, and a vehicle (tagged as the game's, without gravity) carrying the five cargo models.
// A loading zone stands at (0, 0, 30); a boarding zone there has its parking spot at
// (0, 0, 33) facing +X and two soldiers: Soldier0 3.5 m from its last waypoint, Soldier1 13 m.
// An untagged box body, "Stranger", waits at (20, 1, 0).
class MissionScene {
public:
    explicit MissionScene(const MissionLevel& level);
    ~MissionScene();

    Harness& harness() { return *harness_; }
    SceneObject* find(std::string_view path) const { return harness_->find(path); }
    SceneObject& vehicle() const;
    // Teleports the vehicle (or the stranger) and runs one frame so that triggers see it.
    void moveVehicleTo(const Vec3& position);
    void moveStrangerTo(const Vec3& position);
    // The fill of the HUD's ring.
    float ring() const;
    // The cargo models on the vehicle that are showing, by goods type.
    std::vector<int> cargoShown() const;

    static constexpr Vec3 kZone{0.0f, 1.0f, 30.0f};
    static constexpr Vec3 kAway{0.0f, 1.0f, 0.0f};

private:
    std::unique_ptr<Harness> harness_;
};

} // namespace tw::test
