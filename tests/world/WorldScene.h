#pragma once

#include "engine/core/Math.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {

// A small scene for the world's components: the objects given (JSON object entries, comma
// separated), one frame run, and a player vehicle "Player": a body without gravity whose child
// "Body" is the collider tagged "PlayerCollider", standing at (0, 0, -100) until moved.
struct WorldSetup {
    bool player = true;
    // A save controller with the first-run record, writing to the harness's data folder.
    bool save = false;
    // Templates by name, written before the scene loads.
    std::vector<std::pair<std::string, std::string>> templates = {};
};

class WorldScene {
public:
    explicit WorldScene(const std::string& objects, WorldSetup setup = {});

    Harness& harness() { return *harness_; }
    Engine& engine() { return harness_->engine(); }
    SceneObject* find(std::string_view path) const { return harness_->find(path); }
    template <class T> T* component(std::string_view path) const {
        return harness_->component<T>(path);
    }
    // Puts the player's vehicle at `position` and runs two frames so that triggers see it.
    void movePlayerTo(const Vec3& position);

private:
    std::unique_ptr<Harness> harness_;
};

inline testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    if (glm::length(a - b) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// The same placement entry as scene files write it.
std::string at(const Vec3& position);

} // namespace tw::test
