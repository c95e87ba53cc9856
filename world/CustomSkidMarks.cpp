/*
 * Draws a continuous skid track for one wheel, adding a mark on each physics step with ground
 * contact. The index returned for one mark is passed in with the next to join them, and losing
 * contact resets it so that a new track begins.
 */
#include "world/CustomSkidMarks.h"

#include "engine/core/Engine.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/SkidMarks.h"

#include <cstdio>

namespace tw {

void CustomSkidMarks::describe(TypeBuilder<CustomSkidMarks>& t) {
    t.field("startSlipValue", &CustomSkidMarks::startSlipValue)
        .field("skidmarks", &CustomSkidMarks::skidmarks)
        .field("lastSkidmark", &CustomSkidMarks::lastSkidmark)
        .field("wheelCollider", &CustomSkidMarks::wheelCollider)
        .field("wheelSlipAmountSideways", &CustomSkidMarks::wheelSlipAmountSideways)
        .field("wheelSlipAmountForward", &CustomSkidMarks::wheelSlipAmountForward);
}

float CustomSkidMarks::markStrength(float sideways, float forward) {
    // With both slips at 1 this gives 0.5 + 0.4 = 0.9.
    return sideways * 0.5f + forward / 2.5f;
}

Vec3 CustomSkidMarks::markPoint(const Vec3& contact, float dt) {
    // Shifts the point by the same amount on all three axes: 0.04 each for a step of 0.02 s.
    return contact + Vec3(2.0f) * dt;
}

std::string CustomSkidMarks::vectorText(const Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

void CustomSkidMarks::start() {
    // Both lookups replace whatever the scene file set in these fields.
    wheelCollider = object().getComponent<WheelCollider>();
    skidmarks = engine().findObjectOfType<SkidMarks>();
    if (!skidmarks) {
        log().warning("no skid-mark manager in the scene: the wheel '" + object().path() +
                      "' draws no skid marks");
    }
}

void CustomSkidMarks::fixedUpdate() {
    SkidMarks* marks = skidmarks.get();
    const WheelCollider* wheel = wheelCollider.get();
    if (marks == nullptr || wheel == nullptr) {
        return;
    }
    WheelHit hit;
    if (!wheel->groundContact(hit)) {
        // An empty contact would put a mark at the world's origin and stretch the track there.
        lastSkidmark = -1;
        return;
    }
    // Set again on each grounded step, so values given from outside do not reach the strength.
    wheelSlipAmountSideways = 1.0f;
    wheelSlipAmountForward = 1.0f;
    const Vec3 point = markPoint(hit.point, time().deltaTime());
    if (Log::enabled()) {
        log().info("Point " + vectorText(point));
    }
    // The new index must be stored, or the next mark would not connect to this one.
    lastSkidmark = marks->AddSkidMark(point, hit.normal,
                                      markStrength(wheelSlipAmountSideways, wheelSlipAmountForward),
                                      lastSkidmark);
}

} // namespace tw
