/*
 * Finds a component by its registered type name, walking each root's tree depth first and stopping
 * at the first match. An unregistered name gives null.
 */
#include "level/SceneQueries.h"

#include "engine/core/Engine.h"

namespace tw::level {

namespace {

Component* search(const SceneObject& object, const TypeInfo& type) {
    // Ends the search of the whole branch, since children of an inactive object are not active in
    // the hierarchy either.
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    // A disabled match is passed over, but the object's children are still searched.
    if (Component* found = object.getComponent(type); found != nullptr && found->enabled()) {
        return found;
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        if (Component* found = search(object.transform().child(i).object(), type)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Component* findComponentByTypeName(Engine& engine, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::find(typeName);
    if (type == nullptr) {
        return nullptr;
    }
    for (const SceneObject* root : engine.roots()) {
        if (Component* found = search(*root, *type)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace tw::level
