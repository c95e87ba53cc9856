/*
 * Opens a gate by enabling the animators of its two wings when the player's vehicle enters the
 * trigger.
 */
#include "world/OpenGate.h"

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"

namespace tw {

void OpenGate::describe(TypeBuilder<OpenGate>& t) {
    t.field("gate1", &OpenGate::gate1)
        .field("gate2", &OpenGate::gate2)
        .method("openGate", &OpenGate::openGate);
}

void OpenGate::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("PlayerCollider")) {
        return;
    }
    object().setActive(false);
    openGate();
}

void OpenGate::openGate() {
    // A missing wing, or one without an animator, is skipped and the other still opens. Calling
    // openGate directly leaves the trigger active.
    for (const Handle<SceneObject>& wing : {gate1, gate2}) {
        if (wing) {
            if (auto* animator = wing->getComponent<Animator>()) {
                animator->setEnabled(true);
            }
        }
    }
}

} // namespace tw
