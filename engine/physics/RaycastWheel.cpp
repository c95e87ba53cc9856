/*
 * Holds a wheeled body up on suspension rays and gives it grip, by applying impulses to its Bullet
 * rigid body instead of simulating wheel shapes. solve() takes all wheels of a body in one call:
 * each casts its ray and applies its suspension impulse, then the grounded ones share an iterative
 * friction solve, which at last sets spin speed, sliding state and slip. It has to run before
 * Bullet integrates the step, since it counts in the gravity still to come; afterStep() then
 * advances the visible roll angle. Sliding flags carry over between steps and choose the next
 * step's friction limits.
 */
#include "engine/physics/RaycastWheel.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tw {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Passes over all wheels of a body; each pass corrects what the others changed.
constexpr int kSolverPasses = 6;

float clampMagnitude(float value, float limit) {
    return std::clamp(value, -limit, limit);
}

// Scales the forward and sideways impulses back onto the friction ellipse of their limits.
void clampToEllipse(float& forward, float& side, float forwardLimit, float sideLimit) {
    // An axis without grip takes no impulse, and the other is clamped alone; this also keeps the
    // divisions below away from zero.
    if (forwardLimit <= 0.0f || sideLimit <= 0.0f) {
        forward = forwardLimit <= 0.0f ? 0.0f : clampMagnitude(forward, forwardLimit);
        side = sideLimit <= 0.0f ? 0.0f : clampMagnitude(side, sideLimit);
        return;
    }
    const float f = forward / forwardLimit;
    const float s = side / sideLimit;
    const float e = f * f + s * s;
    // Both parts shrink by the same factor, so the direction in limit-scaled space is kept. With
    // both limits 5, an impulse of 6 forward and 8 sideways gives e = 4 and k = 0.5, leaving 3 and
    // 4.
    if (e > 1.0f) {
        const float k = 1.0f / std::sqrt(e);
        forward *= k;
        side *= k;
    }
}

} // namespace

// One grounded wheel while its body's friction is solved.
struct RaycastWheel::Solve {
    RaycastWheel* wheel;
    btRigidBody* ground; // a dynamic body under the wheel, pushed back
    // World space, like the directions below; impulses need it relative to a centre of mass.
    btVector3 point;
    btVector3 forward;
    btVector3 side;
    float forwardMass;  // effective mass of the contact along `forward`
    float sideMass;     // ... and along `side`
    float drive;        // motor impulse this step
    float brakeLimit;   // largest brake impulse this step
    float forwardLimit; // friction limits this step
    float sideLimit;
    // Peak limits hold while the tyre grips, slide limits once it has broken loose. All are
    // impulses, already scaled by this step's load.
    float forwardPeak;
    float forwardSlide;
    float sidePeak;
    float sideSlide;
    float brake = 0.0f; // accumulated brake impulse
    // Running totals over the passes; each pass applies only the change from these to the body.
    float appliedForward = 0.0f;
    float appliedSide = 0.0f;
    float wantForward = 0.0f; // what the tyre was asked for before its grip limited it
    float wantSide = 0.0f;
    float forwardSpeed = 0.0f; // ground speed at the contact before solving
    float sideSpeed = 0.0f;
};

// The wheel starts at full droop, as if hanging in the air, until the first cast.
RaycastWheel::RaycastWheel(PhysicsWorld& world, PhysicsBody& body, const WheelSettings& settings,
                           int layer)
    : m_world(world), m_body(body), m_settings(settings), m_layer(layer),
      m_extension(settings.suspensionDistance) {}

// Converts from radians per second: 10 rad/s gives about 95.5 rpm.
float RaycastWheel::rpm() const {
    return m_angularSpeed * 60.0f / kTwoPi;
}

bool RaycastWheel::groundContact(WheelContact& contact) const {
    if (!m_grounded) {
        contact = WheelContact{};
        return false;
    }
    contact = m_contact;
    // The ground is remembered by serial and looked up on each call, so no collider pointer is
    // held between steps.
    contact.collider = m_world.findCollider(m_groundSerial);
    return true;
}

// The wheel hangs m_extension below its centre along the body's down axis. Rotations apply right
// to left: roll about the axle first, then steering, then the body, so the axle itself turns with
// the steering.
Pose RaycastWheel::worldPose() const {
    const Pose body = m_body.objectPose();
    const Vec3 local = m_settings.centre - Vec3(0.0f, m_extension, 0.0f);
    Pose pose;
    pose.position = body.position + body.rotation * local;
    pose.rotation = body.rotation *
                    glm::angleAxis(glm::radians(m_steerAngle), Vec3(0.0f, 1.0f, 0.0f)) *
                    glm::angleAxis(m_spin, Vec3(1.0f, 0.0f, 0.0f));
    return pose;
}

void RaycastWheel::castSuspension(PhysicsWorld& world) {
    const btTransform body = toBt(m_body.objectPose());
    const btVector3 up = body.getBasis().getColumn(1);
    const btVector3 top = body * toBt(m_settings.centre);
    // The ray starts at the top of the travel and must reach the tyre's lowest point at full
    // droop. With travel 0.3 and radius 0.35 it is 0.65 long; a hit at 0.5 leaves an extension of
    // 0.15.
    const float reach = m_settings.suspensionDistance + m_settings.radius;
    const auto hit = world.raycastIgnoring(toVec3(top), toVec3(top - up * reach),
                                           world.collidingLayers(m_layer), &m_body, nullptr);
    m_grounded = hit.has_value();
    if (!hit) {
        m_extension = m_settings.suspensionDistance;
        m_contact = WheelContact{};
        m_groundSerial = 0;
        return;
    }
    m_extension =
        std::clamp(hit->distance - m_settings.radius, 0.0f, m_settings.suspensionDistance);
    m_contact.point = hit->point;
    m_contact.normal = hit->normal;
    m_groundSerial = hit->collider->serial();
}

void RaycastWheel::solve(PhysicsWorld& world, PhysicsBody& body, float dt) {
    btRigidBody& rb = body.bullet();
    bool driven = false;
    for (const RaycastWheel* w : body.wheels()) {
        driven = driven || w->m_motorTorque != 0.0f || w->m_brakeTorque != 0.0f;
    }
    // Motor or brake torque wakes a sleeping body, while steering alone does not.
    if (!rb.isActive()) {
        if (!driven) {
            return; // a resting vehicle keeps its last contacts
        }
        rb.activate(true);
    }

    const btVector3 up = rb.getWorldTransform().getBasis().getColumn(1);
    const btVector3 forwardAxis = rb.getWorldTransform().getBasis().getColumn(2);
    // Gravity that Bullet has yet to add this step. Counting it in the contact velocity lets
    // friction cancel it in advance; otherwise a car parked on a slope would gain a little
    // downhill speed every step.
    const btVector3 gravityStep =
        body.useGravity() ? world.bullet().getGravity() * dt : btVector3(0, 0, 0);
    const btVector3 com = rb.getCenterOfMassPosition();

    // Kept from step to step so that a steady frame makes nothing on the heap.
    static thread_local std::vector<Solve> solves;
    // The list is shared by every body solved on this thread, so entries of the previous call must
    // go first.
    solves.clear();
    for (RaycastWheel* w : body.wheels()) {
        w->castSuspension(world);
        const WheelSettings& s = w->m_settings;
        // Inertia of a solid disc, floored so that a tiny or massless wheel does not divide by
        // zero.
        const float inertia = std::max(0.5f * s.mass * s.radius * s.radius, 1e-4f);
        if (!w->m_grounded) {
            // In the air only the wheel's own torques act. The brake stops at zero instead of
            // reversing the spin, and clearing the sliding flags makes the wheel land with peak
            // grip.
            w->m_angularSpeed += w->m_motorTorque * dt / inertia;
            const float brake = std::abs(w->m_brakeTorque) * dt / inertia;
            w->m_angularSpeed = w->m_angularSpeed > 0.0f
                                    ? std::max(0.0f, w->m_angularSpeed - brake)
                                    : std::min(0.0f, w->m_angularSpeed + brake);
            w->m_slidingForward = w->m_slidingSideways = false;
            continue;
        }

        Solve sv{};
        sv.wheel = w;
        sv.point = toBt(w->m_contact.point);
        PhysicsCollider* groundCollider = world.findCollider(w->m_groundSerial);
        PhysicsBody* groundBody = groundCollider != nullptr ? groundCollider->body() : nullptr;
        // Only an enabled, non-kinematic body receives the counter-impulses; any other ground
        // counts as immovable and at rest.
        if (groundBody != nullptr && !groundBody->isKinematic() && groundBody->isEnabled()) {
            sv.ground = &groundBody->bullet();
        }
        const auto groundVelocity = [&sv](const btVector3& at) {
            return sv.ground != nullptr ? sv.ground->getVelocityInLocalPoint(
                                              at - sv.ground->getCenterOfMassPosition())
                                        : btVector3(0, 0, 0);
        };
        const auto relativeVelocity = [&](const btVector3& at) {
            return rb.getVelocityInLocalPoint(at - com) - groundVelocity(at);
        };
        // The mass that an impulse at the contact has to move along `dir`, including rotation and
        // the ground body's share. Multiplying a speed by it gives the impulse that cancels that
        // speed.
        const auto effectiveMass = [&](const btVector3& dir) {
            float denominator = rb.computeImpulseDenominator(sv.point, dir);
            if (sv.ground != nullptr) {
                denominator += sv.ground->computeImpulseDenominator(sv.point, dir);
            }
            return denominator > 0.0f ? 1.0f / denominator : 0.0f;
        };

        // Suspension: spring past the target plus damper, never pulling the body down.
        const float travel = s.suspensionDistance;
        const float compression = travel - w->m_extension;
        // Positive while the body moves towards the ground.
        const float closing = -relativeVelocity(sv.point).dot(up);
        const float upMass = effectiveMass(up);
        // With travel 0.3, extension 0.1 and target 0.5, compression is 0.2 and the spring pushes
        // for the 0.05 beyond 0.15. Below the target the term is negative, which the load's floor
        // of zero absorbs.
        const float springForce = s.spring * (compression - s.targetPosition * travel);
        // A damper stiffer than the step allows would reverse the motion it damps.
        const float damperForce =
            clampMagnitude(s.damper * closing, upMass * std::abs(closing) / dt);
        float load = std::max(0.0f, springForce + damperForce) * dt;
        if (w->m_extension <= 0.0f && closing > 0.0f) {
            load += closing * upMass; // bottomed out: the bump stop takes the rest
        }
        // Takes effect at once, so wheels later in the list measure a velocity that already
        // includes this push.
        rb.applyImpulse(up * load, sv.point - com);
        if (sv.ground != nullptr) {
            sv.ground->applyImpulse(-up * load, sv.point - sv.ground->getCenterOfMassPosition());
        }
        w->m_contact.force = load / dt;

        // Tyre directions on the ground plane, steered about the body's up axis.
        const btVector3 n = toBt(w->m_contact.normal);
        const btVector3 steered = forwardAxis.rotate(up, glm::radians(w->m_steerAngle));
        // Removes the part along the normal, so that drive and brake act within the ground plane.
        btVector3 forward = steered - n * n.dot(steered);
        if (forward.length2() < 1e-8f) {
            forward = n.cross(rb.getWorldTransform().getBasis().getColumn(0)); // nose-down hit
        }
        sv.forward = forward.normalized();
        sv.side = n.cross(sv.forward).normalized();
        sv.forwardMass = effectiveMass(sv.forward);
        sv.sideMass = effectiveMass(sv.side);
        // Torque over radius is force, and times dt an impulse: 400 at radius 0.4 over 0.02 s
        // gives 20. The radius must not be zero, here or where spin is derived from speed.
        sv.drive = w->m_motorTorque / s.radius * dt;
        sv.brakeLimit = std::abs(w->m_brakeTorque) / s.radius * dt;
        const WheelFriction& ff = s.forwardFriction;
        const WheelFriction& sf = s.sidewaysFriction;
        sv.forwardPeak = std::max(0.0f, ff.peak * ff.stiffness * load);
        sv.forwardSlide = std::max(0.0f, ff.sliding * ff.stiffness * load);
        sv.sidePeak = std::max(0.0f, sf.peak * sf.stiffness * load);
        sv.sideSlide = std::max(0.0f, sf.sliding * sf.stiffness * load);
        // The flags are those left by the previous step; this step's are decided after the passes.
        sv.forwardLimit = w->m_slidingForward ? sv.forwardSlide : sv.forwardPeak;
        sv.sideLimit = w->m_slidingSideways ? sv.sideSlide : sv.sidePeak;
        const btVector3 v = relativeVelocity(sv.point) + gravityStep;
        sv.forwardSpeed = v.dot(sv.forward);
        sv.sideSpeed = v.dot(sv.side);
        solves.push_back(sv);
    }

    for (int pass = 0; pass < kSolverPasses; ++pass) {
        for (Solve& sv : solves) {
            // Read afresh for each wheel, because every impulse applied to the body changes the
            // speed at the other contacts.
            btVector3 v = rb.getVelocityInLocalPoint(sv.point - com) + gravityStep;
            if (sv.ground != nullptr) {
                v -= sv.ground->getVelocityInLocalPoint(sv.point -
                                                        sv.ground->getCenterOfMassPosition());
            }
            // The brake works towards a standstill of the contact, the motor pushes on top.
            sv.brake = clampMagnitude(sv.brake - v.dot(sv.forward) * sv.forwardMass, sv.brakeLimit);
            sv.wantForward = sv.drive + sv.brake;
            // The total so far plus what would stop the remaining sideways motion. Clamping this
            // total, not the increment, lets a later pass take back an excess.
            sv.wantSide = sv.appliedSide - v.dot(sv.side) * sv.sideMass;
            float forward = sv.wantForward;
            float side = sv.wantSide;
            clampToEllipse(forward, side, sv.forwardLimit, sv.sideLimit);
            // Only the difference is applied: if the total drops from 10 to 7, this pushes back by
            // 3.
            const btVector3 impulse =
                sv.forward * (forward - sv.appliedForward) + sv.side * (side - sv.appliedSide);
            rb.applyImpulse(impulse, sv.point - com);
            if (sv.ground != nullptr) {
                sv.ground->applyImpulse(-impulse, sv.point - sv.ground->getCenterOfMassPosition());
            }
            sv.appliedForward = forward;
            sv.appliedSide = side;
        }
    }

    for (Solve& sv : solves) {
        RaycastWheel& w = *sv.wheel;
        const WheelSettings& s = w.m_settings;
        // Two thresholds keep the state from flickering. With peak 100 and slide 75, a demand of
        // 90 keeps a gripping tyre gripping but also a sliding tyre sliding.
        const auto slides = [](bool sliding, float want, float peak, float slide) {
            return sliding ? std::abs(want) > slide : std::abs(want) > peak;
        };
        w.m_slidingForward =
            slides(w.m_slidingForward, sv.wantForward, sv.forwardPeak, sv.forwardSlide);
        w.m_slidingSideways = slides(w.m_slidingSideways, sv.wantSide, sv.sidePeak, sv.sideSlide);

        const float inertia = std::max(0.5f * s.mass * s.radius * s.radius, 1e-4f);
        // Only the forward demand counts, so a tyre drifting sideways can still roll with the
        // ground.
        const bool gripping = std::abs(sv.wantForward) <= sv.forwardLimit;
        if (gripping) {
            btVector3 v = rb.getVelocityInLocalPoint(sv.point - com) + gravityStep;
            // Rolling without slip: spin follows the contact speed left after all passes.
            w.m_angularSpeed = v.dot(sv.forward) / s.radius;
        } else {
            // Spinning or locked: the wheel's own torques against what the ground takes.
            w.m_angularSpeed += (w.m_motorTorque * dt - sv.appliedForward * s.radius) / inertia;
            const float brake = std::abs(w.m_brakeTorque) * dt / inertia;
            w.m_angularSpeed = w.m_angularSpeed > 0.0f ? std::max(0.0f, w.m_angularSpeed - brake)
                                                       : std::min(0.0f, w.m_angularSpeed + brake);
        }
        w.m_contact.forwardDir = toVec3(sv.forward);
        w.m_contact.sidewaysDir = toVec3(sv.side);
        // Slip is a speed, not a ratio: 30 rad/s at radius 0.4 over ground passing at 10 gives 2.
        // Positive means that the tread outruns the ground.
        w.m_contact.forwardSlip = w.m_angularSpeed * s.radius - sv.forwardSpeed;
        w.m_contact.sidewaysSlip = sv.sideSpeed;
    }
}

void RaycastWheel::afterStep(float dt) {
    // Wrapping keeps the angle small, so float precision does not fade over a long drive; rolling
    // backwards gives negative angles.
    m_spin = std::fmod(m_spin + m_angularSpeed * dt, kTwoPi);
}

} // namespace tw
