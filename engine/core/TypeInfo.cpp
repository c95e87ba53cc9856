/*
 * Looks up a component class's fields and methods by name, and keeps the process-wide table of
 * classes. Members are added while a TypeInfo is being built, and a repeated name throws, so a
 * class has at most one match per name. Lookups give null for unknown names. The table stores
 * plain pointers, so a registered TypeInfo must stay alive and in place.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tw {

const FieldInfo* findField(const std::vector<FieldInfo>& fields, std::string_view name) {
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [name](const FieldInfo& f) { return f.name == name; });
    // Points into the vector, so it holds only until the list grows or goes away.
    return it == fields.end() ? nullptr : &*it;
}

std::unique_ptr<Component> TypeInfo::create() const {
    // Null for a class without a factory; SceneObject::addComponent turns that into an exception.
    return factory_ != nullptr ? factory_() : nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
    const auto it = std::find_if(methods_.begin(), methods_.end(),
                                 [name](const MethodInfo& m) { return m.name == name; });
    return it == methods_.end() ? nullptr : &*it;
}

void TypeInfo::addField(std::string name, std::unique_ptr<const FieldOps> ops) {
    if (findField(fields_, name) != nullptr) {
        throw std::logic_error(name_ + " declares field '" + name + "' twice");
    }
    // Must come before the next line, which moves ops away. Once one field has handles, the flag
    // stays set.
    hasHandleFields_ = hasHandleFields_ || ops->hasHandles();
    fields_.push_back(FieldInfo{std::move(name), std::move(ops)});
}

void TypeInfo::addMethod(MethodInfo method) {
    if (this->method(method.name) != nullptr) {
        throw std::logic_error(name_ + " declares method '" + method.name + "' twice");
    }
    methods_.push_back(std::move(method));
}

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparison lets find() search with a string_view without building a string.
    std::map<std::string, const TypeInfo*, std::less<>> types;
};

Registry& registry() {
    // Built on first use, so registration does not depend on the order of static initialisation.
    static Registry instance;
    return instance;
}

} // namespace

void TypeRegistry::add(const TypeInfo& type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // An existing entry is left in place; the same address passes, a different one throws.
    auto [it, added] = r.types.try_emplace(type.name(), &type);
    if (!added && it->second != &type) {
        throw std::logic_error("two component classes are named " + type.name());
    }
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : it->second;
}

} // namespace tw
