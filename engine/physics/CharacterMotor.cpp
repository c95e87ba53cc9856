/*
 * Moves an upright capsule through the world by sweeping it in stages instead of simulating it as
 * a body. A move first pushes the capsule out of overlaps, then goes up, sideways and down, which
 * lets it climb steps and follow slopes. The stages pass one working centre along and collect
 * contact flags; the collider is placed at the result only at the end. The grounded state left by
 * one move decides how far the next one reaches down.
 */
#include "engine/physics/CharacterMotor.h"

#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kTiny = 1e-5f;

} // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const Vec3& position, int layer)
    : m_world(world), m_position(position), m_layer(layer) {
    rebuildShape();
}

CharacterMotor::~CharacterMotor() = default;

void CharacterMotor::setSettings(const CharacterSettings& settings) {
    m_settings = settings;
    // A minimum radius keeps the capsule from degenerating to a line when given zero or a negative
    // value.
    m_settings.radius = std::max(settings.radius, 0.01f);
    rebuildShape();
}

void CharacterMotor::setLayer(int layer) {
    m_layer = layer;
    m_world.setColliderLayer(*m_collider, layer);
}

// Replaces the collider and the sweep shape together so both keep the same size. References to the
// old collider are stale afterwards.
void CharacterMotor::rebuildShape() {
    if (m_collider != nullptr) {
        m_world.destroyCollider(*m_collider);
    }
    ColliderSpec colliderSpec;
    colliderSpec.shape = CapsuleShape{m_settings.radius, m_settings.height, 1};
    colliderSpec.centre = m_settings.centre;
    colliderSpec.layer = m_layer;
    m_collider = m_world.createCollider(colliderSpec, Pose{m_position, Quat(1, 0, 0, 0)});
    m_collider->m_character = true;
    m_world.setColliderEnabled(*m_collider, true);
    // Bullet wants the height of the cylinder between the caps: height 2 with radius 0.5 gives 1.
    // A height below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, m_settings.height - 2.0f * m_settings.radius);
    m_sweepShape = std::make_unique<btCapsuleShape>(m_settings.radius, cylinder);
}

void CharacterMotor::setPosition(const Vec3& position) {
    m_position = position;
    place();
}

void CharacterMotor::place() {
    m_world.moveCollider(*m_collider, Pose{m_position, Quat(1, 0, 0, 0)});
}

bool CharacterMotor::walkable(const Vec3& normal) const {
    // A flatter surface has a larger normal y. With a limit of 45 degrees, y must be at least
    // about 0.707, less a little slack for rounding.
    return normal.y >= std::cos(glm::radians(m_settings.slopeLimit)) - kTiny;
}

// Advances centre in place as far as the way is free and reports the hit, if any. Tiny motions
// return early, which also avoids dividing by a zero length.
CharacterMotor::Hit CharacterMotor::sweep(Vec3& centre, const Vec3& motion) {
    const float length = glm::length(motion);
    if (length < kTiny) {
        return {};
    }
    // The capsule stays upright whichever way the figure faces.
    const btTransform from(btQuaternion::getIdentity(), toBt(centre));
    const btTransform to(btQuaternion::getIdentity(), toBt(centre + motion));
    const auto hit = m_world.sweepIgnoring(*m_sweepShape, from, to,
                                           m_world.collidingLayers(m_layer), m_collider);
    if (!hit) {
        centre += motion;
        return {};
    }

    // Stops a skin's width before the contact: a hit halfway along a motion of 1 with a skin of
    // 0.02 moves 0.48. The floor of 0 prevents backing away when already closer than that.
    const float moved = std::max(0.0f, hit->fraction * length - m_settings.skinWidth);
    centre += motion / length * moved;
    return {true, hit->hit.normal, hit->hit.point};
}

void CharacterMotor::slide(Vec3& centre, Vec3 motion, bool wallsUpright, int& flags) {
    for (int i = 0; i < kSlideIterations && glm::length(motion) > kTiny; ++i) {
        const Vec3 start = centre;
        const Hit hit = sweep(centre, motion);
        if (!hit.hit) {
            return;
        }
        const Vec3 remaining = motion - (centre - start);
        Vec3 n = hit.normal;
        if (!walkable(n)) {
            flags |= Sides;
            if (wallsUpright) {
                // Too steep to climb: slide along it as along a wall.
                n.y = 0.0f;
                // The normal was vertical, as under a flat overhang, so it gives no sideways
                // direction to slide along.
                if (glm::length(n) < kTiny) {
                    return;
                }
                n = glm::normalize(n);
            }
        }
        // Removes the part of the motion that runs into the surface: (0.7, 0, 0.7) left over
        // against a wall with normal (-1, 0, 0) becomes (0, 0, 0.7).
        motion = remaining - n * glm::dot(remaining, n);
    }
}

void CharacterMotor::recoverFromPenetration() {
    for (int i = 0; i < kRecoverIterations; ++i) {
        // Each pass places the collider and queries again, because leaving one overlap can change
        // the others. The deepest is resolved first, and a negative distance is the depth.
        place();
        const auto touches =
            m_world.touching(m_collider->m_object, m_world.collidingLayers(m_layer), m_collider);
        const PhysicsWorld::Touch* deepest = nullptr;
        for (const auto& t : touches) {
            if (t.distance < -kTiny && (deepest == nullptr || t.distance < deepest->distance)) {
                deepest = &t;
            }
        }
        if (deepest == nullptr) {
            return;
        }
        m_position += deepest->normal * (-deepest->distance + kTiny);
    }
    // Needed when the passes run out, since the last push has not yet been applied to the
    // collider.
    place();
}

// The capsule's round underside meets an edge with a slanted normal that can fail the slope test.
// A short ray, from 0.05 above the contact to 0.05 below it, checks whether the surface just
// beyond the edge is walkable.
bool CharacterMotor::onLedge(const Vec3& contact, const Vec3& centre) {
    Vec3 outwards = contact - centre;
    outwards.y = 0.0f;
    if (glm::length(outwards) < kTiny) {
        return false;
    }
    // Just beyond the edge, on the far side from the capsule's axis, lies the ledge's top.
    const Vec3 from = contact + glm::normalize(outwards) * 0.02f + Vec3(0.0f, 0.05f, 0.0f);
    const auto below = m_world.raycastIgnoring(
        from, from - Vec3(0.0f, 0.1f, 0.0f), m_world.collidingLayers(m_layer), nullptr, m_collider);
    return below && walkable(below->normal);
}

int CharacterMotor::move(const Vec3& displacement) {
    recoverFromPenetration();
    int flags = None;
    Vec3 centre = capsuleCentre();
    const Vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const bool walking = glm::length(horizontal) > kTiny;
    const float rise = std::max(0.0f, displacement.y);
    const float fall = std::max(0.0f, -displacement.y);

    // Up by the move's own rise, plus the step offset while walking so ledges are stepped onto.
    const float up = rise + (walking ? m_settings.stepOffset : 0.0f);
    const float startY = centre.y;
    const Hit ceiling = sweep(centre, Vec3(0.0f, up, 0.0f));
    // The part of the climb owed to the step alone, which the downward sweep must undo. With no
    // rise, a step of 0.3 and a ceiling that stops the capsule at 0.1, it is 0.1.
    const float lifted = std::max(0.0f, centre.y - startY - rise);
    // Only a shortened rise counts as touching above; a ceiling that merely limits the step lift
    // does not.
    if (ceiling.hit && centre.y - startY < rise) {
        flags |= Above;
    }

    slide(centre, horizontal, true, flags);

    // Down by the step taken plus the move's own fall; while on the ground also by a step's
    // height, so a figure walking downhill keeps its feet on the ground.
    const float snap = m_grounded ? m_settings.stepOffset : 0.0f;
    const float down = lifted + fall + snap;
    const Vec3 beforeDown = centre;
    const Hit floor = sweep(centre, Vec3(0.0f, -down, 0.0f));
    m_grounded = false;
    if (floor.hit && (walkable(floor.normal) || onLedge(floor.point, centre))) {
        m_grounded = true;
        flags |= Below;
    } else if (floor.hit) {
        // On ground too steep to stand on, the rest of the descent is turned along the surface.
        // The normal keeps its vertical part here, so the figure slides down the slope.
        const Vec3 remaining = Vec3(0.0f, -down, 0.0f) - (centre - beforeDown);
        slide(centre, remaining - floor.normal * glm::dot(remaining, floor.normal), false, flags);
    } else {
        centre.y += snap; // nothing under the feet within a step: no snapping
    }

    m_position = centre - m_settings.centre;
    place();
    return flags;
}

} // namespace tw
