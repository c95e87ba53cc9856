#pragma once

#include "engine/core/Component.h"

#include <string_view>
#include <vector>

namespace tw {

// The scene's pool of reusable objects (missiles, falling missiles, explosion effects): copies
// made in advance when the scene starts, handed out and parked again instead of made and
// destroyed. A type is named by its template's name. Parked objects wait, inactive, under the
// "ObjectPool" container; the longest parked is handed out first. Nothing is ever destroyed and
// a type grows whenever it runs out and the caller allows it.
class ObjectPool : public Component {
    TW_COMPONENT(ObjectPool)
public:
    static void describe(TypeBuilder<ObjectPool>& t);

    static inline Handle<ObjectPool> instance;
    std::vector<Handle<SceneObject>> objectPrefabs;
    // Per type, at its template's index: the parked objects, longest parked first.
    std::vector<std::vector<Handle<SceneObject>>> pooledObjects;
    std::vector<int> amountToBuffer;
    int defaultBufferAmount = 3;
    Handle<SceneObject> containerObject;

    // A parked object of that type, active and without a parent; when none is parked, a new one
    // (active, at the template's own placement) unless `onlyPooled`. None for an unknown type.
    SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled);
    // The same, a parked object first placed at `place`.
    SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled,
                                  const Transform* place);
    // Parks an object of a known type (by its name); an object of no known type, or one already
    // parked, is left as is.
    void PoolObject(SceneObject& object);

protected:
    void awake() override;
    void start() override;

private:
    int typeIndex(std::string_view name) const;
    SceneObject& makeCopy(std::size_t type);
};

} // namespace tw
