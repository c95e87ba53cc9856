#pragma once

#include "engine/core/Component.h"

namespace tw {
class Rigidbody;
}

namespace tw::kits {

// A trailer: its own Rigidbody (with its own wheel colliders), a child of the vehicle that tows
// it. Before every physics step the hitch is held together by impulses on both bodies that stop
// the two points parting and take out part of any gap; springs stiff enough for a hitch would
// shake themselves apart at the physics step.
class Trailer : public Component {
    TW_COMPONENT(Trailer)
public:
    static void describe(TypeBuilder<Trailer>& t);

    Vec3 hitch{0.0f, 0.5f, -2.8f}; // on the towing vehicle, in its frame
    Vec3 towBar{0.0f, 0.5f, 2.6f}; // on the trailer, in its own frame
    float gapCorrection = 0.2f;    // share of the gap closed each step

    // Straightens the trailer behind its vehicle and stops it.
    void resetToVehicle();

    Rigidbody* rigidbody() const;
    // The body of the vehicle above it, or null.
    Rigidbody* towingBody() const;
    // How far apart the hitch and the tow bar are now, in metres.
    float hitchGap() const;

protected:
    void fixedUpdate() override;
};

} // namespace tw::kits
