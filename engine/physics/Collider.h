#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

#include <cstdint>

namespace tw {

class PhysicsCollider;
class PhysicsSystem;
class Rigidbody;

// Base of every collider component. A collider belongs to the nearest enabled Rigidbody on its
// object or above it and moves with that body; without one it is static (moving its object by
// hand moves it). A trigger is passed through and reports enter, stay and exit instead.
// Disabling a collider or its object takes it out of the world at once, without exit
// notifications; enabling it again brings fresh enters.
class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    // The body this collider moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const { return body_; }
    // The Bullet side while the collider is in the world, else null.
    PhysicsCollider* physicsCollider() const { return physics_; }

protected:
    // The shape in the collider's own units; the object's scale is applied on top.
    virtual ShapeDesc shapeDesc() const = 0;
    // False while a collider built from data has none yet (a terrain before its heights).
    virtual bool hasShape() const { return true; }
    // Rebuilds the Bullet side after a shape field changed at run time.
    virtual void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    PhysicsCollider* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    Vec3 center_{0.0f};
    bool isTrigger_ = false;
    std::uint64_t syncStamp() const;
    std::uint64_t stamp_ = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    // Called by the physics system each step before simulating: follows hand-made moves.
    virtual void syncFromScene();
    // Finds the body it belongs to now and moves onto it (also when bodies appear or go).
    void attachToBody();
    void build();
    void release();

    Vec3 builtScale_{1.0f};
};

} // namespace tw
