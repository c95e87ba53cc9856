/*
 * Keeps a scene object's own state in step with the engine that owns it. A changed active switch
 * or a new component is stored here first and then reported, so the engine works on finished
 * state. Components are found by the identity of their class's TypeInfo and messages by method
 * name, and both searches skip components marked destroyed.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace tw {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        engine_->log().error("layer " + std::to_string(layer) + " for '" + path() +
                             "' is outside 0..31; kept " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    activeSelf_ = active;
    // Outside the world only the switch is stored; there is nothing to notify yet.
    if (inWorld_) {
        engine_->activationChanged(*this);
    }
}

std::string SceneObject::path() const {
    std::string result = name_;
    // Walks up from this object and prepends each name: "Dialog", then "Panel/Dialog", then
    // "UI/Panel/Dialog".
    for (const Transform* at = transform_.parent(); at != nullptr; at = at->parent()) {
        result = at->object().name() + "/" + result;
    }
    return result;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> made = type.create();
    if (!made) {
        throw std::logic_error("component class " + type.name() + " cannot be created");
    }
    // The back pointer must be set before attached() runs, since the engine may start hooks there
    // that use the object.
    made->object_ = this;
    Component& component = *made;
    components_.push_back(std::move(made));
    engine_->attached(component);
    return component;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // Matches the exact class by address; unlike the template getComponent, it does not find
        // derived classes.
        if (&c->typeInfo() == &type && !c->destroyed_) {
            return c.get();
        }
    }
    return nullptr;
}

int SceneObject::sendMessage(std::string_view method, const std::string& argument) {
    int delivered = 0;
    bool plainMethod = false;
    const Argument text(argument);
    // Goes by index and reads the size again on each pass, because a receiver may add components
    // and make the vector reallocate. A component added that way is visited too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        const MethodInfo* m = c.typeInfo().method(method);
        if (m == nullptr || c.destroyed_) {
            continue;
        }
        if (!m->receivesMessages) {
            plainMethod = true;
            continue;
        }
        m->call(c, text);
        ++delivered;
    }
    if (delivered == 0) {
        engine_->log().warning(
            "message '" + std::string(method) + "' to '" + path() + "' dropped: " +
            (plainMethod ? "that method is not a message receiver" : "no component receives it"));
    }
    return delivered;
}

} // namespace tw
