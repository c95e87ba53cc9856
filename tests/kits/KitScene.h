#pragma once

// An engine with the kits (and the world's vehicle add-ons) registered, the game's own templates
// and assets, and ground built in code, for the tests of the kit components.

#include "engine/audio/AudioTypes.h"
#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kits/KitTypes.h"
#include "kits/vehicle/CarController.h"
#include "world/WorldTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw::kits::test {

inline HarnessOptions gameFolders() {
    HarnessOptions o;
    o.sceneFolder = TARNWHEEL_SOURCE_DIR "/scenes";
    o.assetFolder = TARNWHEEL_SOURCE_DIR "/assets";
    return o;
}

inline void registerEverything() {
    registerPhysicsTypes();
    render::registerRenderTypes();
    audio::registerAudioTypes();
    ui::registerUiTypes();
    registerKitTypes();
    // The game's vehicle templates also carry the world's components (cargo, lights, smoke,
    // skid marks, the cabin view).
    world::registerWorldTypes();
}

class KitScene : public ::testing::Test {
protected:
    KitScene() : h(gameFolders()) { registerEverything(); }

    // Flat terrain, `half` metres each way from the origin, its top at y = 0. (Bullet's ray
    // tests against one huge box are centimetres off far from its centre, which shakes wheels.)
    SceneObject& ground(float half = 500.0f) {
        SceneObject& g = h.create("Ground");
        g.setTag("Land");
        g.transform().setPosition(Vec3(-half, 0.0f, -half));
        constexpr int kSamples = 41;
        const float cell = 2.0f * half / static_cast<float>(kSamples - 1);
        g.addComponent<TerrainCollider>().setHeights(kSamples, kSamples, Vec2(cell),
                                                     std::vector<float>(kSamples * kSamples, 0.0f));
        return g;
    }
    SceneObject& box(const std::string& name, const Vec3& at, const Vec3& size,
                     const Quat& rotation = Quat(1, 0, 0, 0)) {
        SceneObject& o = h.create(name);
        o.transform().setPositionAndRotation(at, rotation);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // A copy of a vehicle template, standing at `at` facing `headingDegrees` from +Z.
    CarController& vehicle(const std::string& name, const Vec3& at, float headingDegrees = 0.0f) {
        SceneObject* original = h->scenes().findTemplate(name);
        if (original == nullptr) {
            for (const LogLine& line : h.log()) {
                ADD_FAILURE() << line.text;
            }
        }
        EXPECT_NE(original, nullptr) << name;
        SceneObject& copy =
            h->instantiate(*original, at, glm::angleAxis(glm::radians(headingDegrees), kUp));
        CarController* car = copy.getComponent<CarController>();
        EXPECT_NE(car, nullptr) << name;
        return *car;
    }

    Harness h;
};

} // namespace tw::kits::test
