/*
 * Two components that schedule a call by name whenever they are enabled, and switch their own
 * object off when it comes. The first can hand the object to the ObjectPool instead.
 */
#include "world/SelfDeactivator.h"

#include "engine/core/Engine.h"
#include "world/ObjectPool.h"

namespace tw {

void SelfDeactivator::describe(TypeBuilder<SelfDeactivator>& t) {
    // The method's registered name has to match the string given to invoke.
    t.field("timeToDecative", &SelfDeactivator::timeToDecative)
        .field("isDeactiveByPooling", &SelfDeactivator::isDeactiveByPooling)
        .method("DeactiveSelf", &SelfDeactivator::DeactiveSelf);
}

void SelfDeactivator::onEnable() {
    invoke("DeactiveSelf", timeToDecative);
}

void SelfDeactivator::DeactiveSelf() {
    if (!isDeactiveByPooling) {
        object().setActive(false);
    } else if (ObjectPool* pool = ObjectPool::instance.get()) {
        pool->PoolObject(object());
    }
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
