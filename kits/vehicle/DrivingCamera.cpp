/*
 * Places a camera around a vehicle in one of several views and keeps it out of obstacles.
 * Attaching a vehicle measures its size and view points, and each change of view or vehicle resets
 * the shared view state, so the next placement jumps straight to its goal instead of gliding
 * there. The update handles the change key and the hint's timer; the late update then places the
 * camera and tells the drawing system how to carry it along with the vehicle between physics
 * steps. Views that need a clear line of sight pass their wanted position through a raycast test
 * before the camera is moved.
 */
#include "kits/vehicle/DrivingCamera.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/HoodCameraHooks.h"

#include <algorithm>
#include <cmath>

namespace tw::kits {

namespace {

// Height above the vehicle's origin that the views look at.
constexpr float kPivotHeight = 1.2f;

// Share of the remaining gap to close in this frame. The exponential makes the result independent
// of frame rate, as two half steps close as much as one whole step. A rate of 3 over 0.02 s gives
// about 0.058.
float approach(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

// Turns the shorter way round: from 350 to 10 degrees the difference is +20, not -340. Angles are
// in radians, and the result is not wrapped, which does no harm where it goes into sine and
// cosine.
float lerpAngle(float from, float to, float t) {
    const float delta = std::remainder(to - from, 2.0f * glm::pi<float>());
    return from + delta * t;
}

// Yaw 0 points along +z and a quarter turn along +x, matching the atan2(x, z) used for headings
// here.
Vec3 flatDirection(float yaw) {
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

} // namespace

void DrivingCamera::describe(TypeBuilder<DrivingCamera>& t) {
    t.field("playerCar", &DrivingCamera::playerCar)
        .field("cameraMode", &DrivingCamera::cameraMode)
        .field("cameraSwitchCount", &DrivingCamera::cameraSwitchCount)
        .field("thisCam", &DrivingCamera::thisCam)
        .field("orbitHint", &DrivingCamera::orbitHint)
        .field("orbitHintSeconds", &DrivingCamera::orbitHintSeconds)
        .field("TPSDistance", &DrivingCamera::TPSDistance)
        .field("TPSHeight", &DrivingCamera::TPSHeight)
        .field("TPSRotationDamping", &DrivingCamera::TPSRotationDamping)
        .field("TPSHeightDamping", &DrivingCamera::TPSHeightDamping)
        .field("TPSFieldOfView", &DrivingCamera::TPSFieldOfView)
        .field("hoodOffset", &DrivingCamera::hoodOffset)
        .field("FPSFieldOfView", &DrivingCamera::FPSFieldOfView)
        .field("wheelOffset", &DrivingCamera::wheelOffset)
        .field("fixedDistance", &DrivingCamera::fixedDistance)
        .field("cinematicDistance", &DrivingCamera::cinematicDistance)
        .field("cinematicSpeed", &DrivingCamera::cinematicSpeed)
        .field("topHeight", &DrivingCamera::topHeight)
        .field("orbitDistance", &DrivingCamera::orbitDistance)
        .field("orbitSpeed", &DrivingCamera::orbitSpeed)
        .field("orbitDragSpeed", &DrivingCamera::orbitDragSpeed)
        .field("clipMargin", &DrivingCamera::clipMargin)
        .method("ChangeCamera", &DrivingCamera::ChangeCamera)
        .method("SetTarget", &DrivingCamera::SetTarget);
}

void DrivingCamera::awake() {
    if (!thisCam) {
        thisCam = object().getComponent<Camera>();
    }
    // The mode decides and the counter follows it, so the first change of camera steps on from the
    // view being shown.
    cameraSwitchCount = static_cast<int>(cameraMode);
}

void DrivingCamera::onEnable() {
    measureVehicle();
    applyMode(true);
}

void DrivingCamera::setPlayerCar(CarController* car) {
    playerCar = car;
    measureVehicle();
    applyMode(isActiveAndEnabled());
}

// Everything is cleared first, so a missing vehicle or view point leaves nothing behind from the
// previous one. The vehicle is also remembered here, which lets the late update notice one
// assigned directly to the field.
void DrivingCamera::measureVehicle() {
    halfLength_ = 0.0f;
    bodyHeight_ = 0.0f;
    cabView_.reset();
    sideView_.reset();
    const CarController* car = playerCar.get();
    measuredFor_ = car;
    if (car == nullptr) {
        return;
    }
    const Transform& frame = car->transform();
    const auto viewPoint = [&frame](const char* name) -> std::optional<Vec3> {
        if (const Transform* point = frame.find(name)) {
            // Kept in the vehicle's frame, so the point moves and turns with it when it is
            // converted back on each placement.
            return frame.inverseTransformPoint(point->position());
        }
        return std::nullopt;
    };
    cabView_ = viewPoint("CabView");
    sideView_ = viewPoint("SideView");
    // The box round everything the vehicle shows, each part counted by its centre and scale
    // (the built-in shapes are unit sized), in the vehicle's own frame.
    for (const MeshRenderer* part : car->object().getComponentsInChildren<MeshRenderer>()) {
        const Vec3 centre = frame.inverseTransformPoint(part->transform().position());
        const Vec3 half = 0.5f * part->transform().lossyScale();
        // The longest reach from the origin to either end, not half the total length. A part
        // centred at z = -2 with a half size of 1 reaches 3 behind, so the result is at least 3.
        halfLength_ = std::max({halfLength_, centre.z + half.z, half.z - centre.z});
        bodyHeight_ = std::max(bodyHeight_, centre.y + half.y);
    }
}

void DrivingCamera::SetTarget(SceneObject* target) {
    setPlayerCar(target != nullptr ? target->getComponent<CarController>() : nullptr);
}

void DrivingCamera::ChangeCamera() {
    cameraSwitchCount = nextCameraSwitchCount(cameraSwitchCount);
    cameraMode = cameraModeAt(cameraSwitchCount);
    applyMode(isActiveAndEnabled());
}

void DrivingCamera::setCameraMode(CameraMode mode) {
    cameraMode = mode;
    cameraSwitchCount = static_cast<int>(mode);
    applyMode(isActiveAndEnabled());
}

// Not being live leaves the hint untouched in the orbit view, and enabling the camera applies the
// mode again and shows it. In the other views the hint is hidden either way.
void DrivingCamera::applyMode(bool live) {
    snap_ = true;
    fixedPoint_.reset();
    lastDrag_.reset();
    if (CarController* car = playerCar.get()) {
        if (auto* hood = car->object().getComponent<HoodCameraHooks>()) {
            if (cameraMode == CameraMode::FPS) {
                hood->showHoodCamera();
            } else {
                hood->HideHoodCamera();
            }
        }
        // Starts the orbit behind the vehicle, opposite to its forward direction.
        orbitYaw_ = std::atan2(-car->transform().forward().x, -car->transform().forward().z);
    }
    // The hint is for the orbit view alone, and only while it is new.
    if (orbitHint && (cameraMode != CameraMode::ORBIT || live)) {
        orbitHint->setActive(cameraMode == CameraMode::ORBIT);
        hintShown_ = 0.0f;
    }
}

void DrivingCamera::update() {
    if (input().keyDown("c") || input().gamepadButtonDown("y")) {
        ChangeCamera();
    }
    if (SceneObject* hint = orbitHint.get(); hint != nullptr && hint->activeSelf()) {
        // Unscaled time lets the hint run out even while game time is slowed or stopped.
        hintShown_ += engine().time().unscaledDeltaTime();
        if (hintShown_ >= orbitHintSeconds) {
            hint->setActive(false);
        }
    }
}

void DrivingCamera::lateUpdate() {
    if (playerCar.get() != measuredFor_) {
        // Handed a vehicle through the field rather than setPlayerCar.
        measureVehicle();
        applyMode(true);
    }
    if (playerCar) {
        place(time().deltaTime());
        followForDrawing();
    } else {
        engine().drawn().unfollow(object());
    }
}

void DrivingCamera::onDisable() {
    engine().drawn().unfollow(object());
}

// The kind of following has to suit how the view is placed. Views fixed to the body turn with it,
// while the chase, cinematic, top and orbit views take over only its shift, because they work out
// their own rotation.
void DrivingCamera::followForDrawing() {
    DrawnPlacements& drawn = engine().drawn();
    switch (cameraMode) {
    case CameraMode::FPS:
    case CameraMode::WHEEL:
        drawn.follow(object(), playerCar->object(), DrawnPlacements::Follow::ShiftAndTurn);
        return;
    case CameraMode::FIXED:
        // It stands still and turns to watch the vehicle drive past.
        drawn.follow(object(), playerCar->object(), DrawnPlacements::Follow::Aim);
        return;
    case CameraMode::TPS:
    case CameraMode::CINEMATIC:
    case CameraMode::TOP:
    case CameraMode::ORBIT:
        break;
    }
    drawn.follow(object(), playerCar->object(), DrawnPlacements::Follow::Shift);
}

void DrivingCamera::look(const Vec3& from, const Vec3& at, float fieldOfView) {
    transform().setPosition(from);
    // With the two points almost on top of each other there is no direction to look in, so the
    // previous rotation is kept.
    if (glm::length(at - from) > 1e-4f) {
        transform().lookAt(at);
    }
    if (thisCam) {
        thisCam->fieldOfView = fieldOfView;
    }
}

Vec3 DrivingCamera::keepClear(const Vec3& from, const Vec3& to) const {
    PhysicsSystem& physics = engine().part<PhysicsSystem>();
    const Transform& car = playerCar->transform();
    const Vec3 way = to - from;
    const float length = glm::length(way);
    Vec3 result = to;
    if (length > 1e-3f) {
        const Vec3 dir = way / length;
        Vec3 start = from;
        // The vehicle's own colliders are stepped over; anything else stops the view short.
        for (int tries = 0; tries < 4; ++tries) {
            // Measured from the moved start, so each ray ends at the same point, one margin beyond
            // the wanted position.
            const float left = glm::dot(to - start, dir) + clipMargin;
            const auto hit = physics.raycast(start, dir, left);
            if (!hit) {
                break;
            }
            if (hit->collider != nullptr && hit->collider->object().transform().isChildOf(car)) {
                // Starting 5 cm past the hit keeps the next ray from striking the same surface
                // again.
                start = hit->point + dir * 0.05f;
                continue;
            }
            // Measured from the original start, since the ray may have begun further along. The
            // camera stays at least 0.5 from there, or at the wanted distance if that is shorter.
            const float keep = std::max(glm::dot(hit->point - from, dir) - clipMargin, 0.5f);
            result = from + dir * std::min(keep, length);
            break;
        }
    }
    // Never below the ground under the camera.
    const Vec3 above = result + kUp * 3.0f;
    // The ray covers 3 units above the camera to 3 below it, so a camera that has sunk slightly
    // into the ground is still lifted out. With ground at 2 and a margin of 0.4, a camera at 2.1
    // rises to 2.4.
    if (const auto ground = physics.raycast(above, -kUp, 6.0f)) {
        if (!ground->collider->object().transform().isChildOf(car)) {
            result.y = std::max(result.y, ground->point.y + clipMargin);
        }
    }
    return result;
}

void DrivingCamera::place(float dt) {
    const Transform& car = playerCar->transform();
    const Vec3 target = car.position();
    const Vec3 pivot = target + kUp * std::max(kPivotHeight, bodyHeight_);
    const Vec3 forward = car.forward();
    const float heading = std::atan2(forward.x, forward.z);
    const bool snap = snap_;
    // Used up by a single placement; later frames glide until the mode is applied again.
    snap_ = false;

    switch (cameraMode) {
    case CameraMode::TPS: {
        // Yaw and height are smoothed apart from the final position, so being pulled in by a wall
        // does not disturb them and the view returns to its place once the wall is gone.
        yaw_ = snap ? heading : lerpAngle(yaw_, heading, approach(TPSRotationDamping, dt));
        const float wantedHeight = target.y + chaseHeight();
        height_ = snap ? wantedHeight
                       : height_ + (wantedHeight - height_) * approach(TPSHeightDamping, dt);
        Vec3 at = target - flatDirection(yaw_) * chaseDistance();
        at.y = height_;
        look(keepClear(pivot, at), pivot, TPSFieldOfView);
        break;
    }
    case CameraMode::FPS:
        transform().setPositionAndRotation(car.transformPoint(cabView_.value_or(hoodOffset)),
                                           car.rotation());
        if (thisCam) {
            thisCam->fieldOfView = FPSFieldOfView;
        }
        break;
    case CameraMode::WHEEL:
        transform().setPositionAndRotation(car.transformPoint(sideView_.value_or(wheelOffset)),
                                           car.rotation());
        if (thisCam) {
            thisCam->fieldOfView = FPSFieldOfView;
        }
        break;
    case CameraMode::FIXED: {
        // The point is kept until the vehicle is too far from it. At a fixed distance of 45 the
        // new one lies 27 ahead, 6 to the right and 2 up, about 28 away, so it is not replaced at
        // once.
        if (!fixedPoint_ || glm::length(*fixedPoint_ - target) > fixedDistance) {
            // Ahead of the vehicle and to one side, so it drives past the camera.
            const Vec3 right = car.right();
            fixedPoint_ =
                keepClear(pivot, target + flatDirection(heading) * (0.6f * fixedDistance) +
                                     right * 6.0f + kUp * 2.0f);
        }
        look(*fixedPoint_, pivot, TPSFieldOfView);
        break;
    }
    case CameraMode::CINEMATIC: {
        // Begins behind the vehicle, then circles at a steady rate: 12 degrees per second makes a
        // lap in 30 seconds. The height above the origin swings between 1 and 4, one full swing
        // taking two laps.
        yaw_ = snap ? heading + glm::pi<float>() : yaw_ + glm::radians(cinematicSpeed) * dt;
        const Vec3 at = target + flatDirection(yaw_) * cinematicDistance +
                        kUp * (2.5f + 1.5f * std::sin(0.5f * yaw_));
        look(keepClear(pivot, at), pivot, TPSFieldOfView);
        break;
    }
    case CameraMode::TOP:
        // The rightmost rotation applies first: the camera tips to look straight down, then turns
        // by the heading, so the vehicle's nose points to the top of the picture.
        transform().setPositionAndRotation(target + kUp * topHeight,
                                           glm::angleAxis(heading, kUp) *
                                               glm::angleAxis(glm::radians(90.0f), kRight));
        if (thisCam) {
            thisCam->fieldOfView = TPSFieldOfView;
        }
        break;
    case CameraMode::ORBIT: {
        const Input& in = input();
        // The mouse arrives as finger 0 too.
        std::optional<Vec2> drag;
        if (in.touchCount() > 0) {
            drag = in.touch(0).position;
        }
        // The first frame of a touch only records its position, and lifting the finger clears it,
        // so a new touch elsewhere does not make the view jump. A finger held still also stops the
        // automatic turning. At 0.3 degrees per pixel, a drag of 100 pixels turns the view by 30
        // degrees.
        if (drag && lastDrag_) {
            orbitYaw_ += glm::radians((drag->x - lastDrag_->x) * orbitDragSpeed);
            // Pitch is held in degrees, unlike the yaw. The limits keep the camera above the
            // pivot's level and short of straight overhead, where looking at the pivot would leave
            // no clear upward direction.
            orbitPitch_ =
                std::clamp(orbitPitch_ + (drag->y - lastDrag_->y) * orbitDragSpeed, 5.0f, 80.0f);
        } else if (!drag) {
            orbitYaw_ += glm::radians(orbitSpeed) * dt;
        }
        lastDrag_ = drag;
        const float pitch = glm::radians(orbitPitch_);
        const Vec3 at =
            pivot +
            (flatDirection(orbitYaw_) * std::cos(pitch) + kUp * std::sin(pitch)) * orbitDistance;
        look(keepClear(pivot, at), pivot, TPSFieldOfView);
        break;
    }
    }
}

} // namespace tw::kits
