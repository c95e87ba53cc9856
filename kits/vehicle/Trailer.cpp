/*
 * Holds a towed body to the vehicle above it in the scene tree with impulses rather than a joint.
 * Before each physics step both anchor points are put into world space, and for each axis the
 * missing closing speed becomes one impulse, applied in opposite directions to the two bodies. The
 * same two points give the gap reading.
 */
#include "kits/vehicle/Trailer.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace tw::kits {

void Trailer::describe(TypeBuilder<Trailer>& t) {
    t.field("hitch", &Trailer::hitch)
        .field("towBar", &Trailer::towBar)
        .field("gapCorrection", &Trailer::gapCorrection)
        .method("ResetTrailer", &Trailer::resetToVehicle);
}

Rigidbody* Trailer::rigidbody() const {
    return object().getComponent<Rigidbody>();
}

Rigidbody* Trailer::towingBody() const {
    // The search starts at the parent, so the trailer's own body is never taken for the towing
    // one.
    const Transform* parent = transform().parent();
    return parent != nullptr ? Rigidbody::nearest(parent->object()) : nullptr;
}

float Trailer::hitchGap() const {
    const Rigidbody* vehicle = towingBody();
    if (vehicle == nullptr) {
        // Without a towing body the gap reads 0, just like a closed hitch.
        return 0.0f;
    }
    return glm::length(vehicle->transform().transformPoint(hitch) -
                       transform().transformPoint(towBar));
}

void Trailer::resetToVehicle() {
    transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Rigidbody* body = rigidbody()) {
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

void Trailer::fixedUpdate() {
    Rigidbody* own = rigidbody();
    Rigidbody* vehicle = towingBody();
    if (own == nullptr || vehicle == nullptr || own->physicsBody() == nullptr ||
        vehicle->physicsBody() == nullptr) {
        return;
    }
    btRigidBody& a = vehicle->physicsBody()->bullet();
    btRigidBody& b = own->physicsBody()->bullet();
    const float dt = time().fixedDeltaTime();
    const Vec3 atVehicle = vehicle->transform().transformPoint(hitch);
    const Vec3 atTrailer = transform().transformPoint(towBar);
    // Each axis in turn, twice over, so that what one axis does to the others is caught.
    constexpr int kPasses = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const Vec3& axis : {kRight, kUp, kForward}) {
            // Speed gained along the axis per unit of impulse, summed over both bodies; it is zero
            // when neither can be moved, and the axis is then skipped to avoid dividing by it.
            const float denominator = a.computeImpulseDenominator(toBt(atVehicle), toBt(axis)) +
                                      b.computeImpulseDenominator(toBt(atTrailer), toBt(axis));
            if (denominator <= 0.0f) {
                continue;
            }
            const float parting =
                glm::dot(own->pointVelocity(atTrailer) - vehicle->pointVelocity(atVehicle), axis);
            // Every pass aims at the same closing speed: the one that takes out a share of the gap.
            const float closing = gapCorrection * glm::dot(atTrailer - atVehicle, axis) / dt;
            // With a gap of 0.1 m, a correction of 0.2 and a 0.02 s step, closing is 1 m/s, so the
            // impulse falls to zero once parting is -1 m/s.
            const float impulse = -(parting + closing) / denominator;
            own->addForceAtPosition(axis * impulse, atTrailer, ForceMode::Impulse);
            vehicle->addForceAtPosition(-axis * impulse, atVehicle, ForceMode::Impulse);
        }
    }
}

} // namespace tw::kits
