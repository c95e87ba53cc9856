/*
 * Moves the garage camera around its target from touch drags, the scroll wheel and timed
 * auto-rotation. Each frame update feeds auto-rotation into the horizontal velocity and then
 * applies the keys. lateUpdate adds the drag, turns the velocities into angles, places the camera
 * and finally damps the velocities. The pure functions in the menus namespace hold the key,
 * damping and zoom rules, while the component keeps the state between frames.
 */
#include "menus/OrbitCameraMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace tw {

namespace menus {

AutoRotation orbitKeys(AutoRotation state, bool rReleased, bool shiftDown, bool shiftUp,
                       float normalSpeed, float fastSpeed) {
    if (rReleased) {
        // The toggle works on the current state, even during a fast turn. If only Shift started
        // the rotation, releasing "r" stops it and leaves rkeyActive false.
        state.on = !state.on;
        state.rkeyActive = state.on;
    }
    if (shiftDown && !state.faster) {
        state.faster = true;
        state.on = true;
        state.speed = fastSpeed;
    }
    // Runs after the Shift-down step, so a press and release in the same frame end at the normal
    // speed instead of leaving the fast turn on.
    if (shiftUp && state.faster) {
        state.faster = false;
        state.speed = normalSpeed;
        if (!state.rkeyActive) {
            state.on = false;
        }
    }
    return state;
}

float dampedVelocity(float velocity, float factor) {
    const float t = std::clamp(factor, 0.0f, 1.0f);
    // Moves the velocity towards 0 by the fraction t. A frame of 0.02 s with smoothTime 2 gives t
    // = 0.04, so 10 becomes 9.6. The clamp stops a long frame from reversing the direction.
    return velocity + (0.0f - velocity) * t;
}

float zoomedDistance(float distance, float scroll, float min, float max) {
    // From distance 1.5, a scroll of 0.1 gives 1.0; a scroll of 0.2 would give 0.5 and is held at
    // a minimum of 1.0. min must not exceed max.
    return std::clamp(distance - 5.0f * scroll, min, max);
}

} // namespace menus

namespace {

// Drag movement in pixels turns the camera by this many degrees a pixel (times the gains).
constexpr float kDragGain = 0.02f;

} // namespace

void OrbitCameraMenu::describe(TypeBuilder<OrbitCameraMenu>& t) {
    t.field("target", &OrbitCameraMenu::target)
        .field("autoRotateOn", &OrbitCameraMenu::autoRotateOn)
        .field("autoRotateReverse", &OrbitCameraMenu::autoRotateReverse)
        .field("autoRotateSpeed", &OrbitCameraMenu::autoRotateSpeed)
        .field("autoRotateSpeedFast", &OrbitCameraMenu::autoRotateSpeedFast)
        .field("distance", &OrbitCameraMenu::distance)
        .field("distanceMin", &OrbitCameraMenu::distanceMin)
        .field("distanceMax", &OrbitCameraMenu::distanceMax)
        .field("speed", &OrbitCameraMenu::speed)
        .field("xSpeed", &OrbitCameraMenu::xSpeed)
        .field("ySpeed", &OrbitCameraMenu::ySpeed)
        .field("yMinLimit", &OrbitCameraMenu::yMinLimit)
        .field("yMaxLimit", &OrbitCameraMenu::yMaxLimit)
        .field("smoothTime", &OrbitCameraMenu::smoothTime)
        .field("autoTimer", &OrbitCameraMenu::autoTimer)
        .field("collision", &OrbitCameraMenu::collision);
}

// At most one turn is removed before clamping: -370 becomes -10, which limits of -20 and 80 leave
// alone, while 100 is simply cut to 80.
float OrbitCameraMenu::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) {
        angle += 360.0f;
    }
    if (angle > 360.0f) {
        angle -= 360.0f;
    }
    return std::clamp(angle, min, max);
}

void OrbitCameraMenu::start() {
    // Auto-rotation enabled in scene data counts as switched on by "r", so the end of a fast turn
    // does not stop it.
    rkeyActive = autoRotateOn;
    autoRotateValue = 1.0f;
    const Vec3 angles = transform().eulerAngles();
    // Starting from the current rotation lets the orbit continue from the way the camera was
    // placed.
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
    // Has to be captured before any fast turn, which overwrites autoRotateSpeed.
    originalAutoRotateSpeed = autoRotateSpeed;
    if (auto* body = object().getComponent<Rigidbody>()) {
        // Adds the rotation freeze to the body's existing constraints, so physics does not turn
        // the camera against this script.
        body->setConstraints(body->constraints() | FreezeRotation);
    }
}

void OrbitCameraMenu::update() {
    if (autoRotateOn) {
        // Velocity builds up against the damping in lateUpdate and levels off near autoRotateSpeed
        // / smoothTime: with the defaults 1 and 2, about 0.5 degrees a frame. Key changes below
        // affect this from the next frame.
        velocityX += autoRotateSpeed * autoRotateValue * time().deltaTime();
    }
    const Input& keys = input();
    const menus::AutoRotation next =
        menus::orbitKeys({autoRotateOn, rkeyActive, faster, autoRotateSpeed}, keys.keyUp("r"),
                         keys.keyDown("left shift"), keys.keyUp("left shift"),
                         originalAutoRotateSpeed, autoRotateSpeedFast);
    autoRotateOn = next.on;
    rkeyActive = next.rkeyActive;
    faster = next.faster;
    autoRotateSpeed = next.speed;
    autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void OrbitCameraMenu::lateUpdate() {
    if (!target) {
        log().warning("Orbit Camera - No Target Set");
        return;
    }
    const Input& in = input();
    if (in.touchCount() > 0) {
        const Vec2 drag = in.touch(0).deltaPosition;
        // Only the first touch counts. With the default gains, a 10 pixel drag adds 0.2 degrees a
        // frame.
        velocityX += speed * xSpeed * drag.x * kDragGain;
        velocityY += ySpeed * drag.y * kDragGain;
    }
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
    // Only the vertical angle is limited; the horizontal one may grow freely, so the camera can
    // keep circling.
    rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    const Quat orientation = quatFromEuler(Vec3(rotationXAxis, rotationYAxis, 0.0f));
    distance =
        menus::zoomedDistance(distance, in.axis("Mouse ScrollWheel"), distanceMin, distanceMax);
    const Vec3 centre = target->transform().position();
    if (collision) {
        if (const auto hit =
                engine().part<PhysicsSystem>().linecast(centre, transform().position())) {
            distance -= glm::distance(centre, hit->point);
        }
    }
    transform().setRotation(orientation);
    // Steps back from the target along the rotated z axis. With both angles 0 and distance 1.5,
    // the camera stands 1.5 below the centre on z.
    transform().setPosition(orientation * Vec3(0.0f, 0.0f, -distance) + centre);
    // Damping comes after the pose is set, so a drag acts in full on the frame it arrives.
    const float factor = time().deltaTime() * smoothTime;
    velocityX = menus::dampedVelocity(velocityX, factor);
    velocityY = menus::dampedVelocity(velocityY, factor);
}

} // namespace tw
