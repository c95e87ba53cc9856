#pragma once

#include "engine/core/DelayedCalls.h"
#include "engine/core/DrawnPlacements.h"
#include "engine/core/EnginePart.h"
#include "engine/core/HookList.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tw {

struct EngineConfig {
    // The persistent data folder (save files).
    std::filesystem::path dataFolder;
    // The folder with scenes.json, the scenes and templates/.
    std::filesystem::path sceneFolder;
    // Sounds, textures, fonts and other files components load by relative name.
    std::filesystem::path assetFolder;
    std::uint64_t seed = 0;
    // Hand accepted URLs to xdg-open (the desktop game); otherwise they are only recorded.
    bool openUrlsOnDesktop = false;
    Vec2 screenSize{1280.0f, 720.0f};
};

// The world one game runs in: it owns the scene objects, the clocks, input, random numbers, the
// log, the scenes and the per-engine parts, and runs the frame (engine/core/FRAME.md). Several
// engines may live in one process; nothing is shared between them.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `realSeconds` of real time. Refused (logged) from inside a frame.
    void frame(float realSeconds);
    bool inFrame() const { return inFrame_; }
    // Around drawing a frame, outside frames: the scene shows where it is drawn between physics
    // steps (DrawnPlacements), and is exactly as it was again after endDraw.
    void beginDraw();
    void endDraw();

    // Objects. A new object is an active root at the origin.
    SceneObject& createObject(std::string name = "GameObject");
    // Copies an object (a template, or any live object) with its children and components; the
    // copy's references into the original point into the copy. Named "<name> (Clone)".
    SceneObject& instantiate(const SceneObject& original);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation);
    // Placed below `parent` with the original's local placement.
    SceneObject& instantiate(const SceneObject& original, Transform& parent);
    // Copies the component's object; returns the copy's matching component.
    template <class T>
    T& instantiate(const T& component, const Vec3& position, const Quat& rotation);
    // At the end of the frame: the object with its children, or one component.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Keeps the object's tree across scene loads.
    void keepAcrossLoads(SceneObject& object);

    // Finding (active objects only, in tree order, unless said otherwise).
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // A name, or a path of names ("CustomCanvas/Panel/LoopDialog") whose first name may be at
    // any depth.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false);
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false);
    // Calls `visit(T&)` for every enabled T on an active object, without walking the tree.
    template <class T, class Visit> void each(Visit&& visit);

    // Sends a message to the first active object named `objectName` (the host bridge's replies).
    int sendMessage(std::string_view objectName, std::string_view method,
                    const std::string& argument);

    // Services.
    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    DrawnPlacements& drawn() { return drawn_; }
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& dataFolder() const { return config_.dataFolder; }
    const std::filesystem::path& assetFolder() const { return config_.assetFolder; }
    // A file below the asset folder by relative name ("sounds/coin.wav"); empty when the name is
    // absolute or climbs out with "..".
    std::filesystem::path assetPath(std::string_view relative) const;
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Opens a web or store page: only http, https and market addresses, others are refused
    // (logged, false). Every accepted address is recorded.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The part of type T, made on first use as T(Engine&).
    template <class T> T& part();
    template <class T> T* findPart() const;

private:
    friend class Component;
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class SceneLoader;

    // The per-class lists holding components of T or a subclass; each class is tested once,
    // on its first live instance.
    struct TypeQuery {
        Component* (*matches)(Component*);
        std::vector<std::vector<Component*>*> lists;
        std::unordered_set<const TypeInfo*> tested;
    };
    void test(TypeQuery& query, const TypeInfo* type, std::vector<Component*>& list,
              Component& sample);
    template <class T> static Component* matchAs(Component* c) {
        return dynamic_cast<T*>(c) != nullptr ? c : nullptr;
    }
    TypeQuery& query(std::type_index key, Component* (*matches)(Component*));

    // Lifecycle plumbing.
    void attached(Component& component);
    void refresh(Component& component);
    void addHooks(Component& component);
    void unlistType(Component& component);
    void activationChanged(SceneObject& root);
    void settle(SceneObject& root, std::vector<SceneObject*>& changed);
    void runActivation(const std::vector<SceneObject*>& changed);
    void parentChanged(SceneObject& object);
    // Takes a detached tree (root first) into the world; enterWorld also activates it.
    void adopt(std::vector<std::unique_ptr<SceneObject>> tree);
    void enterWorld(std::vector<std::unique_ptr<SceneObject>> tree);
    void collect(SceneObject& object, std::vector<SceneObject*>& out) const;
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void freeDestroyed();
    void runStarts();
    void endOfFrameDestroys();
    void unloadScene();
    SceneObject& copyTree(const SceneObject& original, Transform* parent,
                          const std::function<void(Transform&)>& place);
    void addRoot(SceneObject& object);
    void removeRoot(SceneObject& object);
    // Destroys the roots `doomed` picks, then drops them from the list in one pass.
    void destroyRoots(const std::function<bool(const SceneObject&)>& doomed);
    void moveRoot(SceneObject& object, std::size_t index);

    EngineConfig config_;
    Log log_;
    Time time_;
    DrawnPlacements drawn_;
    Input input_;
    Random random_;
    std::unique_ptr<SceneManager> scenes_;
    Vec2 screenSize_;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    std::uint64_t transformChanges_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<SceneObject*> roots_;
    // While a whole scene goes, roots leave the list in one sweep rather than one search each.
    bool sweepingRoots_ = false;
    std::vector<Handle<SceneObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> startBatch_; // the starts being run
    // The objects an activation change reached, one list per nested change (a hook may switch
    // others on or off in turn), kept from call to call so that switching allocates nothing.
    std::deque<std::vector<SceneObject*>> activationLists_;
    std::size_t activationDepth_ = 0;
    HookList fixedUpdates_{HookList::FixedUpdate};
    HookList updates_{HookList::Update};
    HookList lateUpdates_{HookList::LateUpdate};
    std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;
    std::unordered_map<std::type_index, TypeQuery> queries_;
    bool byTypeGaps_ = false;
    DelayedCalls delayedCalls_;
    RoutineRunner routines_{*this};
    std::vector<std::pair<std::type_index, std::unique_ptr<EnginePart>>> parts_;
};

template <class T>
T& Engine::instantiate(const T& component, const Vec3& position, const Quat& rotation) {
    const SceneObject& original = component.object();
    // Destroyed components are not copied, so count only the others.
    std::size_t index = 0;
    for (std::size_t i = 0; &original.component(i) != &component; ++i) {
        index += original.component(i).destroyed_ ? 0 : 1;
    }
    SceneObject& copy = instantiate(original, position, rotation);
    return static_cast<T&>(copy.component(index));
}

template <class T> T* Engine::findObjectOfType(bool includeInactive) {
    for (std::vector<Component*>* list : query(typeid(T), &matchAs<T>).lists) {
        for (Component* c : *list) {
            if (c != nullptr && (includeInactive || c->object().activeInHierarchy())) {
                return static_cast<T*>(c);
            }
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Engine::findObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (std::vector<Component*>* list : query(typeid(T), &matchAs<T>).lists) {
        for (Component* c : *list) {
            if (c != nullptr && (includeInactive || c->object().activeInHierarchy())) {
                found.push_back(static_cast<T*>(c));
            }
        }
    }
    return found;
}

template <class T, class Visit> void Engine::each(Visit&& visit) {
    for (std::vector<Component*>* list : query(typeid(T), &matchAs<T>).lists) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Component* c = (*list)[i];
            if (c != nullptr && c->isActiveAndEnabled()) {
                visit(static_cast<T&>(*c));
            }
        }
    }
}

template <class T> T& Engine::part() {
    if (T* existing = findPart<T>()) {
        return *existing;
    }
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    parts_.emplace_back(typeid(T), std::move(made));
    return ref;
}

template <class T> T* Engine::findPart() const {
    for (const auto& [type, part] : parts_) {
        if (type == typeid(T)) {
            return static_cast<T*>(part.get());
        }
    }
    return nullptr;
}

} // namespace tw
