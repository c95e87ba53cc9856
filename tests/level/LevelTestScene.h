#pragma once

#include "engine/core/Math.h"
#include "engine/harness/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tw {
struct PlayerDataSerializeable;
}

namespace glm {
// Readable vectors in test failures.
inline void PrintTo(const tw::Vec3& v, std::ostream* out) {
    *out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
} // namespace glm

namespace tw::test {

inline testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    if (glm::length(a - b) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// One level of a small rule scene: three checkpoints up +Z from its start point (the start
// checkpoint at +20, a reset checkpoint at +60, the finish at +100).
struct TestLevel {
    bool timed = false;
    bool survival = false;
    float limit = 0.0f;
    bool pickUp = false;
    Vec3 start{0.0f, 0.0f, 0.0f};
    // Computer cars in `smartCarList` (objects Car0, Car1, ... below the level), switched off.
    int computerCars = 0;
};

// A level scene for rule tests: the levels manager with the given levels, the HUD with its
// clock, start sequence and result screen, the pause menu, the vehicle manager with four stand-in
// vehicles (Vehicle0 to Vehicle3), a driving camera at (5, 5, 5), the touch buttons and a minimap.
std::string ruleSceneJson(const std::vector<TestLevel>& levels);

// Puts the process-wide state back as a fresh process has it.
void resetGameState();

// A harness with a save controller (first-run values in memory, changed by `prepare` before the
// scene loads), an analytics sender, and the rule scene loaded. The test sets the level number and
// mode beforehand.
class RuleScene {
public:
    using Prepare = std::function<void(PlayerDataSerializeable&)>;
    explicit RuleScene(const std::vector<TestLevel>& levels, const Prepare& prepare = {},
                       bool withSave = true, std::uint64_t seed = 1);

    Harness& harness() { return *harness_; }
    Engine& engine() { return harness_->engine(); }
    SceneObject* find(std::string_view path) const { return harness_->find(path); }
    // Where checkpoint `index` (0, 1, 2) of level `level` stands.
    Vec3 checkpoint(int level, int index) const;
    // Teleports the player's vehicle and runs a frame so that triggers see it there.
    void moveVehicleTo(const Vec3& position);
    SceneObject* vehicle() const;

private:
    std::unique_ptr<Harness> harness_;
    std::vector<TestLevel> levels_;
};

// The game's own level scene with the process-wide services, as the game starts it with
// --level: the chosen level and mode are set, `prepare` changes the record read from the data
// folder, then the scene loads.
class GameScene {
public:
    explicit GameScene(int level, bool freeMode = false, std::uint64_t seed = 1,
                       const RuleScene::Prepare& prepare = {});

    Harness& harness() { return *harness_; }
    Engine& engine() { return harness_->engine(); }
    bool loaded() const { return loaded_; }

private:
    std::unique_ptr<Harness> harness_;
    bool loaded_ = false;
};

// The start point of level i in the default layout: 200 m apart along X.
Vec3 defaultStart(int level);

std::vector<TestLevel> levels(int count);

// The analytics events sent so far, by name.
std::vector<std::string> eventNames(Engine& engine);

} // namespace tw::test
