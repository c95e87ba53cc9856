#pragma once

#include "engine/core/Component.h"
#include "kits/vehicle/CameraModes.h"

#include <optional>

namespace tw {
class Camera;
}

namespace tw::kits {

class CarController;

constexpr std::array<EnumName<CameraMode>, kCameraModeCount> enumNames(CameraMode) {
    return {{{CameraMode::TPS, "TPS"},
             {CameraMode::FPS, "FPS"},
             {CameraMode::WHEEL, "WHEEL"},
             {CameraMode::FIXED, "FIXED"},
             {CameraMode::CINEMATIC, "CINEMATIC"},
             {CameraMode::TOP, "TOP"},
             {CameraMode::ORBIT, "ORBIT"}}};
}

// The camera that follows the player's vehicle, in seven views that "change camera" (key C,
// the controller's Y, or a button) steps through: chase, first person, wheel, fixed, cinematic,
// top and orbit. Entering first person asks the vehicle's hood-camera hooks to show the cabin,
// every other view to hide it; the orbit view switches its hint object on each time it comes
// on, for `orbitHintSeconds` of real time or until the view changes. Views that sit away from the
// vehicle keep out of the ground and walls between it and them. The first-person and wheel views
// sit at the vehicle's own "CabView" and "SideView" points (empty objects below its root) where it
// has them, so that no vehicle looks out through its own body; else at `hoodOffset` and
// `wheelOffset`.
class DrivingCamera : public Component {
    TW_COMPONENT(DrivingCamera)
public:
    static void describe(TypeBuilder<DrivingCamera>& t);

    Handle<CarController> playerCar;
    CameraMode cameraMode = CameraMode::TPS;
    int cameraSwitchCount = 0;
    Handle<Camera> thisCam; // the camera moved; the one on this object unless set
    Handle<SceneObject> orbitHint;
    float orbitHintSeconds = 4.0f;

    // Behind and above the vehicle's ends: longer vehicles are watched from further back.
    float TPSDistance = 5.0f;
    float TPSHeight = 2.0f;
    float TPSRotationDamping = 3.0f; // per second: how quickly the view swings behind
    float TPSHeightDamping = 4.0f;
    float TPSFieldOfView = 55.0f;
    Vec3 hoodOffset{0.0f, 1.5f, 0.8f}; // in the vehicle's frame, for one without a "CabView"
    float FPSFieldOfView = 65.0f;
    Vec3 wheelOffset{-1.5f, 0.5f, 0.9f}; // for one without a "SideView"
    float fixedDistance = 45.0f; // the fixed view moves on once the vehicle is this far away
    float cinematicDistance = 12.0f;
    float cinematicSpeed = 12.0f; // degrees per second round the vehicle
    float topHeight = 28.0f;
    float orbitDistance = 9.0f;
    float orbitSpeed = 15.0f;    // degrees per second while nobody drags
    float orbitDragSpeed = 0.3f; // degrees per pixel dragged
    float clipMargin = 0.4f;     // kept between the camera and what it would sink into

    // Makes `car` the vehicle followed, telling its hood-camera hooks about the current view.
    void setPlayerCar(CarController* car);
    // The same for the vehicle on `object`; bound in scene data.
    void SetTarget(SceneObject* object);
    // Next view, the first after the last.
    void ChangeCamera();
    // Straight to a view; its place in the order becomes the switch counter.
    void setCameraMode(CameraMode mode);

protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    float hintShown_ = 0.0f; // real seconds the orbit hint has been up
    // `live`: the camera is running (an orbit view then shows its hint).
    void applyMode(bool live);
    void measureVehicle();
    float chaseDistance() const { return TPSDistance + halfLength_; }
    float chaseHeight() const { return TPSHeight + bodyHeight_; }
    void place(float dt);
    // Between physics steps the camera is drawn moved as the vehicle is drawn.
    void followForDrawing();
    Vec3 keepClear(const Vec3& from, const Vec3& to) const;
    void look(const Vec3& from, const Vec3& at, float fieldOfView);

    // Half the vehicle's length and its height above its origin, from its parts, taken on
    // attaching; the chase view looks at its roof from behind its tail.
    float halfLength_ = 0.0f;
    float bodyHeight_ = 0.0f;
    // The vehicle's own view points in its frame, when it has them.
    std::optional<Vec3> cabView_;
    std::optional<Vec3> sideView_;
    const CarController* measuredFor_ = nullptr;
    // Chase and orbit state; reset on every change of view or vehicle.
    bool snap_ = true;
    float yaw_ = 0.0f;
    float height_ = 0.0f;
    float orbitYaw_ = 0.0f;
    float orbitPitch_ = 20.0f;
    std::optional<Vec2> lastDrag_;
    std::optional<Vec3> fixedPoint_;
};

} // namespace tw::kits
