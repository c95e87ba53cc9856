#pragma once

// A small world for the hazard tests: flat ground tagged "Land", the HUD through which runs end,
// and stand-in vehicles built in code; templates are written into its own scene folder.

#include "engine/harness/Harness.h"

#include <gtest/gtest.h>
#include <string>

namespace tw {

class Rigidbody;
class ExplosionController;

namespace test {

class HazardScene : public ::testing::Test {
protected:
    HazardScene();
    ~HazardScene() override;

    // A box at `at`; solid, or a trigger.
    SceneObject& box(const std::string& name, const Vec3& at, const Vec3& size,
                     bool trigger = false);
    // A vehicle of the kit standing at `at`: a body with a box collider tagged "PlayerCollider"
    // (or `tag`), its break-apart effect under "Wreck" with one loose part and the intact "Shell".
    SceneObject& vehicle(const Vec3& at, const std::string& tag = "PlayerCollider");
    Rigidbody& bodyOf(SceneObject& object);
    // Runs until the result screen has opened; the game seconds it took, or a negative number.
    double secondsUntilGameOver(double maxSeconds);

    Harness h;
    SceneObject* resultScreen = nullptr;
};

} // namespace test
} // namespace tw
