#pragma once

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

namespace tw {

// A walking figure's upright capsule, moved only through Move: it slides along walls, climbs
// slopes up to `slopeLimit` degrees and ledges up to `stepOffset`, and stops at bodies without
// pushing them. Bodies bump into it; it sets off triggers like any collider. Moving the object
// by hand puts the capsule there.
class CharacterController : public Collider {
    TW_COMPONENT(CharacterController)
public:
    static void describe(TypeBuilder<CharacterController>& t);

    // Moves the object by `displacement` as far as the world allows; returns what it touched,
    // as CharacterMotor::Flags bits (Sides, Above, Below).
    int Move(const Vec3& displacement);
    bool isGrounded() const { return motor_ != nullptr && motor_->isGrounded(); }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float height);

protected:
    ShapeDesc shapeDesc() const override;
    void shapeChanged() override { applySettings(); }
    void onEnable() override;
    void onDisable() override;

private:
    void syncFromScene() override;
    CharacterSettings settings() const;
    void applySettings();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    CharacterMotor* motor_ = nullptr;
};

} // namespace tw
