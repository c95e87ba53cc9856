/*
 * Moves an object a little each frame until it is near its target, then clears its own flag so
 * that a later binding can set it off again.
 */
#include "world/CarMoveScript.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"

namespace tw {

void CarMoveScript::describe(TypeBuilder<CarMoveScript>& t) {
    t.field("moveNext", &CarMoveScript::moveNext)
        .field("target", &CarMoveScript::target)
        .field("speed", &CarMoveScript::speed)
        .method("moveForward", &CarMoveScript::moveForward);
}

void CarMoveScript::start() {
    // Drops a value set in the scene file, so the flag counts only when set after the start.
    moveNext = false;
}

void CarMoveScript::moveForward() {
    if (auto* animator = object().getComponent<Animator>()) {
        animator->setEnabled(false);
    }
}

void CarMoveScript::update() {
    if (!moveNext) {
        return;
    }
    if (Log::enabled()) {
        log().info("move");
    }
    const SceneObject* goal = target.get();
    if (goal == nullptr) {
        return;
    }
    const Vec3 at = goal->transform().position();
    // From 5 units away at 0.4 a frame, eight moves reach 1.8, and the ninth frame clears the
    // flag.
    if (glm::distance(transform().position(), at) >= kStopDistance) {
        transform().setPosition(
            moveTowards(transform().position(), at, speed * time().deltaTime()));
    } else {
        moveNext = false;
    }
}

} // namespace tw
