#include "world/SelfDeactivator.h"

#include "engine/core/Engine.h"

namespace tw {

void SelfDeactivator::describe(TypeBuilder<SelfDeactivator>& t) {
    t.field("timeToDecative", &SelfDeactivator::timeToDecative)
        .method("DeactiveSelf", &SelfDeactivator::DeactiveSelf);
}

void SelfDeactivator::onEnable() {
    invoke("DeactiveSelf", timeToDecative);
}

void SelfDeactivator::DeactiveSelf() {
    object().setActive(false);
}

void SelfDecativator::describe(TypeBuilder<SelfDecativator>& t) {
    t.field("deactiveTime", &SelfDecativator::deactiveTime)
        .method("Deactive", &SelfDecativator::Deactive);
}

void SelfDecativator::onEnable() {
    invoke("Deactive", deactiveTime);
}

void SelfDecativator::Deactive() {
    object().setActive(false);
}

} // namespace tw
