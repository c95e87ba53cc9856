/*
 * Aims the arrow at the checkpoint chain's current target, read afresh on each update so that it
 * follows the chain as it advances. Without a chain the update ends at once, before the game-over
 * check.
 */
#include "world/Helper.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "level/CheckPointController.h"

namespace tw {

void Helper::describe(TypeBuilder<Helper>& t) {
    t.field("Target", &Helper::Target)
        .field("DistanceToHide", &Helper::DistanceToHide)
        .field("Started", &Helper::Started);
}

void Helper::update() {
    const CheckPointController* chain = CheckPointController::instance.get();
    if (chain == nullptr) {
        return;
    }
    if (MConstants::isGameOver) {
        object().setActive(false);
    }
    Target = chain->targetCheckPoint;
    // Keeps the heading but drops the tilt left by the last lookAt, so the arrow lies level when
    // it is not aimed again below.
    transform().setEulerAngles(Vec3(0.0f, transform().eulerAngles().y, 0.0f));
    const SceneObject* target = Target.get();
    if (target == nullptr) {
        return;
    }
    const Vec3 at = target->transform().position();
    if (glm::distance(transform().position(), at) <= DistanceToHide) {
        if (auto* mesh = object().getComponentInChildren<MeshRenderer>()) {
            mesh->setEnabled(false);
        }
    } else {
        transform().lookAt(at);
    }
}

} // namespace tw
