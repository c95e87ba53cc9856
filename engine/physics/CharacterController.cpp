/*
 * Ties a scene object to a CharacterMotor that exists while the component is enabled. Move first
 * takes over any change made to the transform by hand, then lets the motor travel and writes its
 * position back. The transform's change stamp tells the two sources of movement apart.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace tw {

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("center", &CharacterController::center_)
        .field("radius", &CharacterController::radius_)
        .field("height", &CharacterController::height_)
        .field("slopeLimit", &CharacterController::slopeLimit_)
        .field("stepOffset", &CharacterController::stepOffset_)
        .field("skinWidth", &CharacterController::skinWidth_);
}

ShapeDesc CharacterController::shapeDesc() const {
    return CapsuleShape{radius_, height_, 1};
}

CharacterSettings CharacterController::settings() const {
    CharacterSettings s;
    s.radius = radius_;
    s.height = height_;
    s.centre = center_;
    s.slopeLimit = slopeLimit_;
    s.stepOffset = stepOffset_;
    s.skinWidth = skinWidth_;
    return s;
}

void CharacterController::applySettings() {
    // While disabled, the setters only store their values; onEnable applies them once a motor
    // exists.
    if (motor_ == nullptr) {
        return;
    }
    motor_->setSettings(settings());
    // The motor rebuilds its collider whenever its settings change, so the pointer and the owner
    // must be set again each time or they would refer to the destroyed one.
    physics_ = &motor_->collider();
    physics_->setOwner(this);
}

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    applySettings();
}

void CharacterController::setHeight(float height) {
    height_ = height;
    applySettings();
}

void CharacterController::setSlopeLimit(float degrees) {
    slopeLimit_ = degrees;
    applySettings();
}

void CharacterController::setStepOffset(float height) {
    stepOffset_ = height;
    applySettings();
}

void CharacterController::onEnable() {
    PhysicsSystem& system = engine().part<PhysicsSystem>();
    system.add(*this);
    motor_ = &system.world().createCharacter(transform().position(), object().layer());
    applySettings();
    // The motor was created at the current position, so this stamp marks it as already in step.
    stamp_ = transform().worldChangeStamp();
}

void CharacterController::onDisable() {
    PhysicsSystem& system = engine().part<PhysicsSystem>();
    system.remove(*this);
    if (motor_ != nullptr) {
        system.world().destroyCharacter(*motor_);
        motor_ = nullptr;
        // This pointer came from the motor, so it is cleared together with it.
        physics_ = nullptr;
    }
}

int CharacterController::Move(const Vec3& displacement) {
    if (motor_ == nullptr) {
        return CharacterMotor::None;
    }
    syncFromScene();
    const int flags = motor_->move(displacement);
    transform().setPosition(motor_->position());
    // Taking the stamp after writing the position keeps the next sync from mistaking this move for
    // one made by hand.
    stamp_ = transform().worldChangeStamp();
    return flags;
}

void CharacterController::syncFromScene() {
    if (motor_ == nullptr || !isActiveAndEnabled()) {
        return;
    }
    if (object().layer() != physics_->layer()) {
        motor_->setLayer(object().layer());
    }
    const std::uint64_t stamp = transform().worldChangeStamp();
    // An unchanged stamp means the motor's position still holds, so the capsule is not placed
    // again.
    if (stamp != stamp_) {
        motor_->setPosition(transform().position());
        stamp_ = stamp;
    }
}

} // namespace tw
