#include "kits/vehicle/Trailer.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace tw::kits {

void Trailer::describe(TypeBuilder<Trailer>& t) {
    t.field("hitch", &Trailer::hitch)
        .field("towBar", &Trailer::towBar)
        .field("stiffness", &Trailer::stiffness)
        .field("damping", &Trailer::damping)
        .method("ResetTrailer", &Trailer::resetToVehicle);
}

Rigidbody* Trailer::rigidbody() const {
    return object().getComponent<Rigidbody>();
}

Rigidbody* Trailer::towingBody() const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? Rigidbody::nearest(parent->object()) : nullptr;
}

float Trailer::hitchGap() const {
    const Rigidbody* vehicle = towingBody();
    if (vehicle == nullptr) {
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
    const Vec3 a = vehicle->transform().transformPoint(hitch);
    const Vec3 b = transform().transformPoint(towBar);
    const Vec3 parting = b - a;
    const Vec3 speed = own->pointVelocity(b) - vehicle->pointVelocity(a);
    const Vec3 pull = -(parting * stiffness + speed * damping);
    own->addForceAtPosition(pull, b);
    vehicle->addForceAtPosition(-pull, a);
}

} // namespace tw::kits
