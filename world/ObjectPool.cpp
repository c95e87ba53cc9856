/*
 * Keeps one queue of inactive copies per template and lends them out by name. start fills the
 * queues by making copies and parking them through PoolObject, the same way borrowed objects come
 * back. GetObjectForType takes from the front and PoolObject adds at the back. An object's name is
 * its only link to its type, so a borrowed object that is renamed can't return to its queue.
 */
#include "world/ObjectPool.h"

#include "engine/core/Engine.h"
#include "world/rules/HazardRules.h"

#include <algorithm>

namespace tw {

namespace {

// Parked objects sleep with everything below them; handed out, all of it wakes again.
void setActiveTree(SceneObject& object, bool active) {
    // The top object is the first to go off and the last to come on. Every descendant is switched
    // as well, so a child the template keeps inactive comes out active after parking.
    if (!active) {
        object.setActive(false);
    }
    for (Transform* child : object.transform().children()) {
        setActiveTree(child->object(), active);
    }
    if (active) {
        object.setActive(true);
    }
}

} // namespace

void ObjectPool::describe(TypeBuilder<ObjectPool>& t) {
    t.field("objectPrefabs", &ObjectPool::objectPrefabs)
        .field("amountToBuffer", &ObjectPool::amountToBuffer)
        .field("defaultBufferAmount", &ObjectPool::defaultBufferAmount);
}

void ObjectPool::awake() {
    instance = this;
}

void ObjectPool::start() {
    SceneObject& container = engine().createObject("ObjectPool");
    containerObject = container;
    // Empty templates get a list too, which keeps both vectors in step: one type index serves
    // both.
    pooledObjects.assign(objectPrefabs.size(), {});
    for (std::size_t i = 0; i < objectPrefabs.size(); ++i) {
        if (!objectPrefabs[i]) {
            continue;
        }
        const int count = world::rules::bufferAmount(amountToBuffer, defaultBufferAmount, i);
        for (int n = 0; n < count; ++n) {
            PoolObject(makeCopy(i));
        }
    }
}

int ObjectPool::typeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < objectPrefabs.size(); ++i) {
        // If two templates share a name, the lower index wins.
        if (objectPrefabs[i] && objectPrefabs[i]->name() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SceneObject& ObjectPool::makeCopy(std::size_t type) {
    const SceneObject& original = *objectPrefabs[type];
    SceneObject& copy = engine().instantiate(original);
    // PoolObject looks the type up by name, so the copy must carry exactly the template's name to
    // be parked.
    copy.setName(original.name());
    return copy;
}

SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled) {
    return GetObjectForType(objectType, onlyPooled, nullptr);
}

SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled,
                                          const Transform* place) {
    const int type = typeIndex(objectType);
    if (type < 0) {
        return nullptr;
    }
    auto& parked = pooledObjects[static_cast<std::size_t>(type)];
    // Objects destroyed by someone else while parked are forgotten.
    std::erase_if(parked, [](const Handle<SceneObject>& h) { return !h; });
    if (parked.empty()) {
        // A new copy doesn't use `place`; a caller that needs a position must set it on the
        // result.
        return onlyPooled ? nullptr : &makeCopy(static_cast<std::size_t>(type));
    }
    SceneObject& object = *parked.front();
    parked.erase(parked.begin());
    // Leaves the container before waking, and is placed before waking too, so it doesn't become
    // active at its old spot.
    object.transform().setParent(nullptr);
    if (place != nullptr) {
        object.transform().setPositionAndRotation(place->position(), place->rotation());
    }
    setActiveTree(object, true);
    return &object;
}

void ObjectPool::PoolObject(SceneObject& object) {
    const int type = typeIndex(object.name());
    // Before start has run there are no lists yet, so the sizes differ and the object is left
    // alone.
    if (type < 0 || pooledObjects.size() != objectPrefabs.size()) {
        return;
    }
    auto& parked = pooledObjects[static_cast<std::size_t>(type)];
    if (std::find_if(parked.begin(), parked.end(), [&](const Handle<SceneObject>& h) {
            return h.get() == &object;
        }) != parked.end()) {
        return; // parked twice would later be handed out twice
    }
    setActiveTree(object, false);
    if (SceneObject* container = containerObject.get()) {
        object.transform().setParent(&container->transform());
    }
    parked.emplace_back(object);
}

} // namespace tw
