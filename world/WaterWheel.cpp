/*
 * Shows either the ordinary wheel or the paddle wheel, depending on contact with colliders tagged
 * as water. The trigger callbacks choose the model through showWater, while the physics step keeps
 * the paddles turning and sizes the spray whichever model is visible. Start looks up the vehicle
 * and both renderers first, because showWater works on those handles.
 */
#include "world/WaterWheel.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "kits/vehicle/CarController.h"

namespace tw {

void WaterWheel::describe(TypeBuilder<WaterWheel>& t) {
    t.field("WheelTransform", &WaterWheel::WheelTransform)
        .field("WaterWheelTransform", &WaterWheel::WaterWheelTransform)
        .field("WheelMeshRendrer", &WaterWheel::WheelMeshRendrer)
        .field("WaterWheelMeshRendrer", &WaterWheel::WaterWheelMeshRendrer)
        .field("particleSystem", &WaterWheel::particleSystem)
        .field("ParticleSize", &WaterWheel::ParticleSize)
        .field("motorV3", &WaterWheel::motorV3);
}

Quat WaterWheel::paddleRotation(const Quat& wheelLocal) {
    // A wheel rolled to 30 degrees about X gives paddles at (0, 30, 90).
    return quatFromEuler(Vec3(0.0f, eulerFromQuat(wheelLocal).x, 90.0f));
}

std::optional<float> WaterWheel::spraySize(float speed, float particleSize) {
    if (speed < kMinSpraySpeed) {
        return std::nullopt;
    }
    // Linear in speed: with a particle size of 4, a speed of 80 gives 80 / 160 * 4 = 2, and the
    // least speed of 2 gives 0.05. Reversing, if reported as a negative speed, gives no spray.
    return speed / kSpraySpeed * particleSize;
}

void WaterWheel::start() {
    // Replaces whatever the scene data put in motorV3.
    motorV3 = object().getComponentInParent<kits::CarController>();
    if (WheelTransform) {
        WheelMeshRendrer = WheelTransform->getComponentInChildren<MeshRenderer>(true);
    }
    if (WaterWheelTransform) {
        WaterWheelMeshRendrer = WaterWheelTransform->getComponentInChildren<MeshRenderer>(true);
    }
    showWater(false);
}

void WaterWheel::fixedUpdate() {
    if (WheelTransform && WaterWheelTransform) {
        WaterWheelTransform->transform().setLocalRotation(
            paddleRotation(WheelTransform->transform().localRotation()));
    }
    ParticleEmitter* spray = particleSystem.get();
    if (spray == nullptr) {
        return;
    }
    // Without a vehicle the speed counts as 0, which is below the least speed, so emission stays
    // off.
    const float speed = motorV3 ? motorV3->speed : 0.0f;
    if (const std::optional<float> size = spraySize(speed, ParticleSize)) {
        // Equal limits make the particles one size.
        spray->minSize = *size;
        spray->maxSize = *size;
        spray->emit = true;
    } else {
        spray->emit = false;
    }
}

void WaterWheel::onTriggerStay(Collider& other) {
    if (other.object().compareTag("Water")) {
        // Repeated for as long as contact lasts, so the paddles return by themselves after another
        // volume's exit has hidden them.
        showWater(true);
    }
}

void WaterWheel::onTriggerExit(Collider& other) {
    // Leaving one of two overlapping volumes shows the ordinary wheel until the other volume's
    // next stay puts the paddles back.
    if (other.object().compareTag("Water")) {
        showWater(false);
    }
}

void WaterWheel::showWater(bool inWater) {
    if (MeshRenderer* wheel = WheelMeshRendrer.get()) {
        // The two renderers get opposite states, so a wheel with both models shows exactly one;
        // each part may be missing without affecting the others.
        wheel->setEnabled(!inWater);
    }
    if (MeshRenderer* paddles = WaterWheelMeshRendrer.get()) {
        paddles->setEnabled(inWater);
    }
    if (ParticleEmitter* spray = particleSystem.get()) {
        spray->object().setActive(inWater);
    }
}

} // namespace tw
