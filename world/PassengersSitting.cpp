/*
 * Walks a soldier along the points in tt while canISit is set. Each frame it turns towards the
 * current point, moves through the CharacterController, and lets walkProgress decide the next
 * counter and whether the walk is over. At the end canISit is cleared, so update does nothing
 * until it is set again.
 */
#include "world/PassengersSitting.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "world/rules/MissionRules.h"

namespace tw {

void PassengersSitting::describe(TypeBuilder<PassengersSitting>& t) {
    t.field("canISit", &PassengersSitting::canISit)
        .field("anim", &PassengersSitting::anim)
        .field("cc", &PassengersSitting::cc)
        .field("tt", &PassengersSitting::tt)
        .field("offset", &PassengersSitting::offset)
        .field("counter", &PassengersSitting::counter)
        .field("distance", &PassengersSitting::distance)
        .field("isComplete", &PassengersSitting::isComplete);
}

void PassengersSitting::start() {
    anim = object().getComponent<Animator>();
    cc = object().getComponent<CharacterController>();
    counter = 0;
    isComplete = false;
}

void PassengersSitting::update() {
    if (!canISit) {
        return;
    }
    Animator* animator = anim.get();
    if (animator != nullptr) {
        animator->SetBool("walk", true);
    }
    // A counter outside the list and an empty handle both count as no target.
    const SceneObject* target =
        counter >= 0 && static_cast<std::size_t>(counter) < tt.size() ? tt[counter].get() : nullptr;
    if (target == nullptr) {
        // A path with a gap: the soldier waits where it is rather than walking anywhere.
        return;
    }
    const float dt = time().deltaTime();
    Transform& placement = transform();
    offset = target->transform().position() - placement.position();
    placement.setRotation(world::rules::turnTowards(placement.rotation(), offset, dt));
    // This is the squared distance: an offset of (3, 0, 4) gives 25, not 5. It must be taken
    // before offset is overwritten with the walking direction below.
    distance = glm::dot(offset, offset);
    offset = world::rules::walkDirection(offset, dt);
    if (CharacterController* controller = cc.get()) {
        controller->Move(offset * dt * world::rules::kWalkSpeed);
    }
    // Uses the distance measured before this frame's move.
    const world::rules::WalkProgress progress =
        world::rules::walkProgress(distance, counter, static_cast<int>(tt.size()), isComplete);
    counter = progress.counter;
    isComplete = progress.isComplete;
    if (progress.stands) {
        if (animator != nullptr) {
            animator->SetTrigger("stop");
            animator->SetBool("walk", false);
        }
        canISit = false;
    }
}

} // namespace tw
