#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

class SceneObject;

enum class Space { Self, World };

// Placement of a scene object relative to its parent, and its place in the tree. Owned by its
// object. Children keep their order (scene-file order, then order of attachment).
class Transform {
public:
    explicit Transform(SceneObject& object) : object_(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *object_; }

    // The tree.
    Transform* parent() const { return parent_; }
    // Keeping the world placement by default, like a detach; false keeps the local values.
    // Parenting under itself or a descendant is refused (logged).
    void setParent(Transform* parent, bool keepWorldPlacement = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` children, so that an object handed from parent to parent (a marker that
    // moves along a route) is taken in without allocating.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    // The descendant at a path of names below this one ("Panel/LoopDialog"), inactive included.
    Transform* find(std::string_view path) const;
    // The top-most transform above this one (itself for a root).
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);

    // Local placement.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& rotation);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& scale);

    // World placement.
    Vec3 position() const;
    void setPosition(const Vec3& position);
    Quat rotation() const;
    void setRotation(const Quat& rotation);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& position, const Quat& rotation);
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vec3 lossyScale() const;

    // World directions of the local axes.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    // Moves by `offset` measured along its own axes (Space::Self) or the world's.
    void translate(const Vec3& offset, Space relativeTo = Space::Self);
    // Rotates by Euler degrees about its own axes or the world's.
    void rotate(const Vec3& degrees, Space relativeTo = Space::Self);
    // Rotates about a world axis through a world point, moving with it.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns forward towards a world point, with up as close to `worldUp` as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void lookAt(const Transform& target, const Vec3& worldUp = kUp) {
        lookAt(target.position(), worldUp);
    }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const;

    // Grows whenever this transform's world placement may have changed (its own local values,
    // its parent, or anything above it): compare with a value kept from before.
    std::uint64_t worldChangeStamp() const;
    // The same, counting only this transform and those between it and `ancestor` (not
    // included): it grows when this one moves relative to `ancestor`. With no ancestor, or one
    // not above it, it is worldChangeStamp.
    std::uint64_t changeStampBelow(const Transform* ancestor) const;

    // Column-major local-to-world matrix, cached until something above or here moves.
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;

private:
    friend class DrawnPlacements;
    friend class Engine;
    friend class SceneLoader;
    friend class SceneObject;
    void markDirty();
    void markTreeDirty();
    void update() const;
    void attach(Transform* parent);

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    std::uint64_t changeStamp_ = 0;
};

} // namespace tw
