#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Engine;

// One object of a scene: a name, a tag, a layer, an active switch, a transform and components.
// Made, copied and destroyed through its Engine, which owns it.
class SceneObject final : public Tracked {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31; other values are refused (logged).
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Created, enabled and disabled hooks run inside this call, in tree order.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Names from the root down, joined by '/'.
    std::string path() const;

    // Marked for destruction at the end of this frame.
    bool destroyQueued() const { return destroyQueued_; }
    // Kept when another scene loads (set on the top-most object).
    bool survivesLoads() const { return survivesLoads_; }
    // Template objects are never active and never found; they are only copied.
    bool isTemplate() const { return isTemplate_; }

    // Components.
    template <DeclaredComponent T> T& addComponent() {
        return static_cast<T&>(addComponent(T::staticType()));
    }
    // The class must be creatable (TypeInfo::creatable); awake and onEnable run at once when
    // the object is active in the hierarchy.
    Component& addComponent(const TypeInfo& type);
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_.at(index); }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Calls `visit` with each T component below and including this object, in the order of
    // getComponentsInChildren, without building a list; `visit` must leave the tree as it is.
    template <class T, class Visit> void forEachComponentInChildren(Visit&& visit) const {
        visitTree<T>(false, [&visit](T* c) {
            visit(*c);
            return true;
        });
    }
    template <class T> T* getComponentInParent() const;
    Component* getComponent(const TypeInfo& type) const;

    // Calls `method` with `argument` on every component whose class registers it as a message
    // receiver. Returns how many received it; with none, the message is logged and dropped.
    int sendMessage(std::string_view method, const std::string& argument);

private:
    friend class Component;
    friend class Engine;
    friend class SceneLoader;
    // Visits T components below and including this object until `visit` returns false.
    template <class T, class Visit> bool visitTree(bool includeInactive, Visit&& visit) const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool isTemplate_ = false;
    bool survivesLoads_ = false;
    bool listedAsRoot_ = false; // in the engine's root list, which is then not searched
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
            return typed;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T, class Visit>
bool SceneObject::visitTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return true;
    }
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
            if (!visit(typed)) {
                return false;
            }
        }
    }
    for (const Transform* child : transform_.children()) {
        if (!child->object().visitTree<T>(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitTree<T>(includeInactive, [&found](T* c) {
        found = c;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    visitTree<T>(includeInactive, [&found](T* c) {
        found.push_back(c);
        return true;
    });
    return found;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* found = t->object().getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace tw
