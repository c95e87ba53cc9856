#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace tw {

class MeshRenderer;
class ParticleEmitter;
namespace kits {
class CarController;
}

// A wheel that swaps its ordinary model for a paddle model, with spray, while it is in water.
// The paddle model turns with the ordinary one; the spray grows with the vehicle's speed. It
// applies no forces: driving in water is the vehicle's own physics.
class WaterWheel : public Component {
    TW_COMPONENT(WaterWheel)
public:
    static void describe(TypeBuilder<WaterWheel>& t);

    Handle<SceneObject> WheelTransform;
    Handle<SceneObject> WaterWheelTransform;
    Handle<MeshRenderer> WheelMeshRendrer;
    Handle<MeshRenderer> WaterWheelMeshRendrer;
    Handle<ParticleEmitter> particleSystem; // optional
    float ParticleSize = 4.0f;              // spray size at a speed of 160
    Handle<kits::CarController> motorV3;

    static constexpr float kSpraySpeed = 160.0f;
    static constexpr float kMinSpraySpeed = 2.0f;

    // The paddle model's local rotation for the ordinary model's: its X angle about the paddle
    // model's Y, tipped by 90 degrees about Z.
    static Quat paddleRotation(const Quat& wheelLocal);
    // The spray's particle size at `speed`, or nothing (no spray) below the least speed.
    static std::optional<float> spraySize(float speed, float particleSize);

protected:
    void start() override;
    void fixedUpdate() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void showWater(bool inWater);
};

} // namespace tw
