/*
 * Keeps a scene object's placement as local position, rotation and scale, and derives the world
 * matrix and world rotation from them on demand. Setters change the local values and call
 * markDirty, which stamps the change and marks the cached world values of this transform and those
 * below it as stale. World getters go through update, which refreshes stale ancestors first. World
 * setters convert into the parent's space and store local values, so the parent chain must be in
 * place before they run.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace tw {

void Transform::setParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == parent_) {
        return;
    }
    Engine& engine = object_->engine();
    if (parent != nullptr) {
        // Templates and live objects may not share a tree. isChildOf also counts the transform
        // itself, so this refuses self-parenting as well as cycles, which would make the walks up
        // parent_ endless.
        const bool sameWorld = &parent->object().engine() == &engine &&
                               parent->object().isTemplate() == object_->isTemplate();
        if (!sameWorld || parent->isChildOf(*this)) {
            engine.log().error("cannot put '" + object_->path() + "' below '" +
                               parent->object().path() + "'");
            return;
        }
    }
    // Read before attach, because these getters work through the current parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    attach(parent);
    if (keepWorldPlacement) {
        if (parent_ != nullptr) {
            localPosition_ =
                Vec3(glm::inverse(parent_->localToWorld()) * Vec4(worldPosition, 1.0f));
            localRotation_ = glm::inverse(parent_->rotation()) * worldRotation;
            localScale_ = worldScale / parent_->lossyScale();
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept: under another parent they give another world
    // placement.
    markDirty();
    engine.parentChanged(*object_);
}

void Transform::attach(Transform* parent) {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
}

// Follows the first child with a matching name at each step and does not go back to try a
// namesake. "Panel/LoopDialog" looks up "Panel", then "LoopDialog" below it; an empty path returns
// this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto match =
            std::find_if(at->children_.begin(), at->children_.end(),
                         [name](const Transform* c) { return c->object().name() == name; });
        if (match == at->children_.end()) {
            return nullptr;
        }
        at = *match;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->parent_ != nullptr) {
        at = at->parent_;
    }
    return *at;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        const auto& roots = object_->engine().roots();
        return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), object_) -
                                        roots.begin());
    }
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) {
        object_->engine().moveRoot(*object_, index);
        return;
    }
    // The index counts places after removal: moving A to 1 in A, B, C leaves B, C and gives B, A,
    // C. An index past the end puts it last.
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.insert(
        siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

void Transform::setLocalPosition(const Vec3& position) {
    localPosition_ = position;
    markDirty();
}

void Transform::setLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    markDirty();
}

void Transform::setLocalScale(const Vec3& scale) {
    localScale_ = scale;
    markDirty();
}

Vec3 Transform::position() const {
    update();
    return Vec3(world_[3]);
}

void Transform::setPosition(const Vec3& position) {
    if (parent_ == nullptr) {
        localPosition_ = position;
    } else {
        // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
        localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(position, 1.0f));
    }
    markDirty();
}

Quat Transform::rotation() const {
    update();
    return worldRotation_;
}

void Transform::setRotation(const Quat& rotation) {
    const Quat world = glm::normalize(rotation);
    localRotation_ =
        parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& position, const Quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

// Multiplies the scales component by component up to the root on each call; nothing is cached.
Vec3 Transform::lossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->lossyScale() * localScale_;
}

void Transform::translate(const Vec3& offset, Space relativeTo) {
    // A Self offset is turned but not scaled, so its length is in world units.
    setPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const Vec3& degrees, Space relativeTo) {
    const Quat turn = quatFromEuler(degrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const float length = glm::length(axis);
    if (length < 1e-6f) {
        return;
    }
    const Quat turn = glm::angleAxis(glm::radians(degrees), axis / length);
    // A quarter turn about +Y through (1, 0, 0) takes (3, 0, 0) to (1, 0, -2): the offset (2, 0,
    // 0) becomes (0, 0, -2).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    setRotation(lookRotation(direction, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
    // Undoes rotation only; position and scale play no part, unlike in inverseTransformPoint.
    return glm::inverse(rotation()) * world;
}

const Mat4& Transform::localToWorld() const {
    update();
    return world_;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

std::uint64_t Transform::worldChangeStamp() const {
    // Stamps come from one counter per engine, so the newest change on the chain has the largest.
    // With 5 here and 9 on the parent the result is 9; the next move of either raises it.
    std::uint64_t stamp = changeStamp_;
    for (const Transform* at = parent_; at != nullptr; at = at->parent_) {
        stamp = std::max(stamp, at->changeStamp_);
    }
    return stamp;
}

std::uint64_t Transform::changeStampBelow(const Transform* ancestor) const {
    std::uint64_t stamp = changeStamp_;
    for (const Transform* at = parent_; at != nullptr && at != ancestor; at = at->parent_) {
        stamp = std::max(stamp, at->changeStamp_);
    }
    return stamp;
}

void Transform::markDirty() {
    // Stamped even if already dirty, so that a second change before the next read still shows to
    // those comparing stamps.
    changeStamp_ = ++object_->engine().transformChanges_;
    markTreeDirty();
}

void Transform::markTreeDirty() {
    // A dirty transform's descendants are always dirty already.
    if (dirty_) {
        return;
    }
    dirty_ = true;
    for (Transform* child : children_) {
        child->markTreeDirty();
    }
}

void Transform::update() const {
    if (!dirty_) {
        return;
    }
    // Points are scaled first, then rotated, then moved.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    if (parent_ != nullptr) {
        // This call also refreshes the parent, so a clean transform has clean ancestors; the early
        // return in markTreeDirty relies on that.
        world_ = parent_->localToWorld() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

} // namespace tw
