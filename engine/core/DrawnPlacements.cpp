/*
 * Moves transforms to the poses they are drawn at and puts them back when drawing ends. place()
 * saves the local pose and records the world matrix that leads from the real placement to the
 * drawn one. moveFollowers() then applies that matrix to objects that follow a placed one, and
 * end() restores the saved values.
 */
#include "engine/core/DrawnPlacements.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace tw {

void DrawnPlacements::place(Transform& transform, const Vec3& position, const Quat& rotation) {
    if (!drawing_) {
        return;
    }
    // Read before the local pose is overwritten, since the shift below is measured from it.
    const Mat4 real = transform.localToWorld();
    placed_.push_back({&transform, transform.localPosition_, transform.localRotation_, Mat4(1.0f)});
    const Transform* parent = transform.parent();
    const Quat world = glm::normalize(rotation);
    // The pose comes in world space but is stored relative to the parent, so the parent's
    // placement, itself perhaps already a drawn one, is taken out of it.
    transform.localPosition_ =
        parent == nullptr ? position
                          : Vec3(glm::inverse(parent->localToWorld()) * Vec4(position, 1.0f));
    transform.localRotation_ =
        parent == nullptr ? world : glm::normalize(glm::inverse(parent->rotation()) * world);
    // The local fields were written directly, so the tree is marked dirty before localToWorld() is
    // read again for the shift.
    transform.markTreeDirty();
    // With no rotation or scale, a body really at x = 10 and drawn at x = 9.5 gets a shift that
    // moves any world point by -0.5 in x.
    placed_.back().shift = transform.localToWorld() * glm::inverse(real);
}

void DrawnPlacements::follow(SceneObject& follower, SceneObject& leader, Follow how) {
    const auto known =
        std::find_if(followers_.begin(), followers_.end(),
                     [&follower](const Follower& f) { return f.follower.get() == &follower; });
    if (known != followers_.end()) {
        if (known->leader.get() != &leader) {
            known->leader = leader;
        }
        known->how = how;
        return;
    }
    // Entries whose follower or leader no longer exists are dropped when a new one is added, so
    // the list does not grow with dead pairs.
    std::erase_if(followers_, [](const Follower& f) { return !f.follower || !f.leader; });
    followers_.push_back({follower, leader, how});
}

void DrawnPlacements::unfollow(SceneObject& follower) {
    std::erase_if(followers_, [&follower](const Follower& f) {
        return !f.follower || f.follower.get() == &follower;
    });
}

// Searches from the transform itself upwards, so a leader that is a child of a moving body counts
// as moved with it. Null means nothing on the way to the root was placed.
const DrawnPlacements::Placed* DrawnPlacements::placedAbove(const Transform& transform) const {
    for (const Transform* at = &transform; at != nullptr; at = at->parent()) {
        const auto found = std::find_if(placed_.begin(), placed_.end(),
                                        [at](const Placed& p) { return p.transform == at; });
        if (found != placed_.end()) {
            return &*found;
        }
    }
    return nullptr;
}

void DrawnPlacements::moveFollowers() {
    // A leader may itself follow (the checkpoint arrow follows the camera, which follows the
    // vehicle): each pass moves those whose leader has moved, until a pass moves none.
    moved_.assign(followers_.size(), 0);
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < followers_.size(); ++i) {
            const Follower& f = followers_[i];
            SceneObject* follower = f.follower.get();
            SceneObject* leader = f.leader.get();
            if (moved_[i] != 0 || follower == nullptr || leader == nullptr ||
                !follower->activeInHierarchy()) {
                continue;
            }
            const Placed* above = placedAbove(leader->transform());
            // The leader may still be moved by a later follower entry, in which case the next pass
            // picks this one up.
            if (above == nullptr) {
                continue;
            }
            // Set before placing, so each follower is handled at most once per drawing and the
            // passes end even if two objects follow each other.
            moved_[i] = 1;
            progress = true;
            // Copied: placing the follower grows the list.
            const Mat4 shift = above->shift;
            Transform& t = follower->transform();
            const Vec3 at = t.position();
            switch (f.how) {
            case Follow::Shift:
                place(t, at + Vec3(shift[3]), t.rotation());
                break;
            case Follow::ShiftAndTurn:
                // The whole matrix is applied to the position, so the follower swings around with
                // a turning leader and keeps its place relative to it.
                place(t, Vec3(shift * Vec4(at, 1.0f)),
                      glm::quat_cast(glm::mat3(shift)) * t.rotation());
                break;
            case Follow::Aim: {
                const Vec3 drawn = leader->transform().position();
                // The leader's transform already holds the drawn pose; undoing the shift gives
                // back where it really is.
                const Vec3 real = Vec3(glm::inverse(shift) * Vec4(drawn, 1.0f));
                // A direction cannot be normalised from a zero length, so a follower sitting on
                // its leader keeps its rotation.
                if (glm::length(real - at) > 1e-3f && glm::length(drawn - at) > 1e-3f) {
                    // The quaternion turns the real direction to the leader onto the drawn one. It
                    // stands on the left because it is a turn in world space.
                    place(t, at,
                          Quat(glm::normalize(real - at), glm::normalize(drawn - at)) *
                              t.rotation());
                }
                break;
            }
            }
        }
    }
}

void DrawnPlacements::end() {
    // Last placed first, so a transform placed twice gets its first values back.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        it->transform->localPosition_ = it->localPosition;
        it->transform->localRotation_ = it->localRotation;
        it->transform->markTreeDirty();
    }
    placed_.clear();
    drawing_ = false;
}

} // namespace tw
