#pragma once

#include "engine/core/Component.h"

namespace tw {

class Camera;
class Collider;
class Rigidbody;
namespace kits {
class CarController;
}
namespace ui {
class Image;
}

namespace world {

// What the loading zone and the boarding zone share. Both keep the same fields under the same
// names (the boarding zone has no cargo standing at it), so the steps below take either.

// The effects on the world, the same for both zones.
struct ZoneEffects {
    // The vehicle's driving and its body.
    static kits::CarController* car(SceneObject* player);
    static Rigidbody* body(SceneObject* player);
    // The driving camera: from first person to the chase view; whether it was switched.
    static bool leaveFirstPerson(Engine& engine);
    // ... and back again after the hand-over; false without a driving camera.
    static bool backToFirstPerson(Engine& engine);
    static Camera* cameraOf(const SceneObject* holder);
    static void setCameraOn(Camera* camera, bool on);
    // Off and on again restarts the HUD's black fade.
    static void showBlack(bool restart);
    // The zone's own trigger and marker mesh stop once it has completed.
    static void switchOffZone(SceneObject& zone);
    static bool isPlayerCollider(const Collider& other);
};

// The fields both zones declare, in their order: those before `GoodsToPick` (which only the
// loading zone has), then those after it with the hand-over's two steps.
template <class Zone> void describeLeadingFields(TypeBuilder<Zone>& t);
template <class Zone> void describeTrailingFields(TypeBuilder<Zone>& t);

template <class Zone> void startZone(Zone& zone);
template <class Zone> void ringEnter(Zone& zone, const Collider& other);
template <class Zone> void ringStay(Zone& zone, const Collider& other, float rate);
template <class Zone> void ringExit(Zone& zone, const Collider& other);
// The vehicle or the camera missing at start are looked up again while the vehicle is inside.
template <class Zone> void findAgain(Zone& zone);
// Control off, the body held, the black fade on, the cut-scene camera instead of the main one.
template <class Zone> void holdVehicle(Zone& zone, bool kinematic);
// The second step of the hand-over: cargo on, cameras and control back.
template <class Zone> void backOnTrack(Zone& zone);

} // namespace world
} // namespace tw

#include "world/PickZone.inl"
