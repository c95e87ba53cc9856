/*
 * Copies an object on request, keeping the original's rotation but taking its position from
 * another object.
 */
#include "level/CreateCheckPoint.h"

#include "engine/core/Engine.h"

namespace tw {

void CreateCheckPoint::describe(TypeBuilder<CreateCheckPoint>& t) {
    t.field("parent", &CreateCheckPoint::parent)
        .field("clone", &CreateCheckPoint::clone)
        .field("transformPos", &CreateCheckPoint::transformPos)
        .method("createObject", &CreateCheckPoint::createObject);
}

void CreateCheckPoint::createObject() {
    // Both the source and the place are required; the parent is optional.
    if (!clone || !transformPos) {
        return;
    }
    SceneObject& copy = engine().instantiate(*clone, transformPos->transform().position(),
                                             clone->transform().rotation());
    // The copy is placed first and put below the parent afterwards.
    if (parent) {
        copy.transform().setParent(&parent->transform());
    }
}

} // namespace tw
