#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace tw {

class SkidMarks;
class WheelCollider;

// Lays one continuous tyre track behind its wheel through the scene's skid-mark manager: a mark
// on every physics step the wheel touches the ground, at full strength whatever it slips. A wheel
// in the air lays none, so the track breaks there and starts afresh on landing.
class CustomSkidMarks : public Component {
    TW_COMPONENT(CustomSkidMarks)
public:
    static void describe(TypeBuilder<CustomSkidMarks>& t);

    float startSlipValue = 0.25f; // kept for scene data; the marks do not depend on slip
    Handle<SkidMarks> skidmarks;
    int lastSkidmark = -1;
    Handle<WheelCollider> wheelCollider;
    float wheelSlipAmountSideways = 0.0f;
    float wheelSlipAmountForward = 0.0f;

    // The mark's strength from the two slip amounts.
    static float markStrength(float sideways, float forward);
    // Where the mark goes for a ground contact at `contact`, `dt` into the step.
    static Vec3 markPoint(const Vec3& contact, float dt);
    // A vector as the log shows it: "(x.x, y.y, z.z)".
    static std::string vectorText(const Vec3& v);

protected:
    void start() override;
    void fixedUpdate() override;
};

} // namespace tw
