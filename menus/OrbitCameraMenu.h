#pragma once

#include "engine/core/Component.h"

namespace tw {

// The garage's camera: it circles `target` on a sphere, turned by dragging a finger, zoomed by
// the scroll wheel and turning by itself when auto-rotation is on ("r" toggles it, left Shift
// holds a fast turn). Turning carries on after the finger lifts and dies away. Angles are in
// degrees, the two velocities in degrees a frame.
class OrbitCameraMenu : public Component {
    TW_COMPONENT(OrbitCameraMenu)
public:
    static void describe(TypeBuilder<OrbitCameraMenu>& t);

    Handle<SceneObject> target;
    bool autoRotateOn = false;
    bool autoRotateReverse = false;
    float autoRotateSpeed = 1.0f;
    // The normal auto-rotation speed, restored after the fast turn.
    float originalAutoRotateSpeed = 1.0f;
    float autoRotateSpeedFast = 5.0f;
    // +1, or −1 when reversed.
    float autoRotateValue = 1.0f;
    float distance = 1.5f;
    float distanceMin = 1.0f;
    float distanceMax = 3.0f;
    // An extra gain of horizontal dragging only.
    float speed = 1.0f;
    float xSpeed = 1.0f;
    float ySpeed = 1.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    // How fast the velocities die away, per second.
    float smoothTime = 2.0f;
    // Read by nothing.
    float autoTimer = 5.0f;
    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    // Left Shift is held.
    bool faster = false;
    // Auto-rotation was switched on by "r", so the fast turn's end keeps it on.
    bool rkeyActive = false;
    // Pull the camera in front of whatever stands between it and the target.
    bool collision = false;

    // A full turn off an angle below −360 or above 360, then kept within [min, max].
    static float ClampAngle(float angle, float min, float max);

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;
};

// The orbit camera's rules, apart from the camera they move.
namespace menus {

struct AutoRotation {
    bool on = false;
    bool rkeyActive = false;
    bool faster = false;
    float speed = 1.0f;
    bool operator==(const AutoRotation&) const = default;
};
// One frame's keys: "r" released toggles auto-rotation; left Shift down starts the fast turn,
// up ends it and stops auto-rotation unless "r" had switched it on.
AutoRotation orbitKeys(AutoRotation state, bool rReleased, bool shiftDown, bool shiftUp,
                       float normalSpeed, float fastSpeed);
// A velocity one frame's damping nearer rest: a factor of 1 or more stops it.
float dampedVelocity(float velocity, float factor);
// The distance after a scroll (forward brings the camera nearer), within [min, max].
float zoomedDistance(float distance, float scroll, float min, float max);

} // namespace menus

} // namespace tw
