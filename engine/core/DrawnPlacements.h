#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace tw {

class SceneObject;
class Transform;

// Where objects are drawn between two physics steps. The window draws at the display's rate and
// physics steps at its own, so a body drawn where its last step left it stands still on frames
// that ran no step. While a frame is drawn (Engine::beginDraw to endDraw) the physics part shows
// every moving body part of the way from its pose before the last step to its pose after it, and
// objects that follow one (the driving camera) move with it; at the end everything is put back
// exactly as it was. A drawn placement changes no change stamp, so the simulation never sees it.
class DrawnPlacements {
public:
    // How a follower moves with its leader: by the same shift, by the same shift and turn, or
    // not at all but turned to keep the leader where it was in its view.
    enum class Follow { Shift, ShiftAndTurn, Aim };

    // While drawing: shows `transform` at this world pose.
    void place(Transform& transform, const Vec3& position, const Quat& rotation);
    // `follower` is drawn moved as its leader is, the leader being `leader` or the nearest object
    // above it that is placed. Replaces the follower's earlier setting; unfollow ends it.
    void follow(SceneObject& follower, SceneObject& leader, Follow how);
    void unfollow(SceneObject& follower);
    bool drawing() const { return drawing_; }

private:
    friend class Engine;
    void begin() { drawing_ = true; }
    void moveFollowers();
    void end();

    struct Placed {
        Transform* transform;
        Vec3 localPosition;
        Quat localRotation;
        Mat4 shift; // drawn world placement times the inverse of the real one
    };
    struct Follower {
        Handle<SceneObject> follower;
        Handle<SceneObject> leader;
        Follow how;
    };
    const Placed* placedAbove(const Transform& transform) const;

    std::vector<Placed> placed_;
    std::vector<Follower> followers_;
    std::vector<char> moved_; // per follower, during moveFollowers
    bool drawing_ = false;
};

} // namespace tw
