/*
 * Owns the scene objects and drives them through each frame: starts, physics steps, updates,
 * delayed calls, routines, late updates and, last, the queued destructions. New trees come in
 * through enterWorld(), which lists their components by type and then runs the activation hooks.
 * refresh() decides from a component's flags whether it is live, and so when it is enabled,
 * disabled and listed for updates. Since hooks may create, destroy or switch objects at any
 * moment, the loops here work on queues, snapshots or indexes, and destroyed objects are freed
 * apart from being taken out of the world.
 */
#include "engine/core/Engine.h"

#include "engine/core/UrlOpener.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace tw {

namespace {

// Leaves inFrame_ false however the frame ends.
class FrameScope {
public:
    explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FrameScope() { flag_ = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& flag_;
};

} // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed),
      scenes_(std::make_unique<SceneManager>(*this, config_.sceneFolder)),
      screenSize_(config_.screenSize) {}

Engine::~Engine() {
    // Routines are stopped before the objects go, and again after the loop because onDestroy hooks
    // may have started new ones.
    routines_.stopEverything();
    // onDestroy hooks may make objects; keep going until none are left.
    while (!roots_.empty()) {
        destroyRoots([](const SceneObject&) { return true; });
        // destroyNow() takes objects out of the world but leaves them in objects_, so each pass
        // frees what it destroyed.
        std::erase_if(objects_, [](const auto& o) { return !o->inWorld_; });
    }
    routines_.stopEverything();
    objects_.clear();
    templates_.clear();
    scenes_.reset();
    // Parts go after the objects, whose onDestroy hooks may still use them, and from the back, so
    // a part is destroyed before those that stand ahead of it in the list.
    while (!parts_.empty()) {
        parts_.pop_back();
    }
}

// The frame. Its order is written down in FRAME.md; keep the two in step.
void Engine::frame(float realSeconds) {
    if (inFrame_) {
        log_.error("a frame was asked for from inside a frame; ignored");
        return;
    }
    FrameScope scope(inFrame_);
    const int steps = time_.beginFrame(realSeconds);
    runStarts();
    for (int step = 0; step < steps; ++step) {
        time_.beginFixedStep();
        // Walked by index because a hook may cause a part to be added, which could move the
        // vector's storage; a part added on the way is then reached too.
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            parts_[i].second->beforeFixedUpdate();
        }
        fixedUpdates_.run([](Component& c) { c.fixedUpdate(); });
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            parts_[i].second->afterFixedUpdate();
        }
        time_.endFixedStep();
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].second->beforeUpdate();
    }
    // Components that became live during the physics steps or in beforeUpdate() get their start()
    // here, so it comes before their first update().
    runStarts();
    updates_.run([](Component& c) { c.update(); });
    delayedCalls_.run(time_.time(), time_.frameCount());
    routines_.resumeDue(time_);
    lateUpdates_.run([](Component& c) { c.lateUpdate(); });
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].second->afterLateUpdate();
    }
    // Destruction waits until here, so an object passed to destroy() earlier in the frame stays
    // usable for the rest of its updates.
    endOfFrameDestroys();
    scenes_->endOfFrame();
    input_.endFrame();
}

void Engine::beginDraw() {
    if (inFrame_ || drawn_.drawing()) {
        log_.error("drawing begun inside a frame or a drawing; ignored");
        return;
    }
    drawn_.begin();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].second->beforeDraw();
    }
    // Must follow the loop above: followers are moved by the shifts that the parts have just
    // recorded.
    drawn_.moveFollowers();
}

void Engine::endDraw() {
    drawn_.end();
}

SceneObject& Engine::createObject(std::string name) {
    auto made = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *made;
    std::vector<std::unique_ptr<SceneObject>> tree;
    tree.push_back(std::move(made));
    enterWorld(std::move(tree));
    return object;
}

// The copy has no parent, so the original's world position and rotation serve as its local ones.
// An original at x = 1 under an unrotated, unscaled parent at x = 5 gives a copy at x = 6. The
// scale stays the original's local scale.
SceneObject& Engine::instantiate(const SceneObject& original) {
    return copyTree(original, nullptr, [&original](Transform& t) {
        t.setLocalPosition(original.transform().position());
        t.setLocalRotation(original.transform().rotation());
    });
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vec3& position,
                                 const Quat& rotation) {
    return copyTree(original, nullptr, [&](Transform& t) {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    });
}

// Nothing is placed here: the copy keeps the original's local pose and so may end up elsewhere in
// the world under the new parent.
SceneObject& Engine::instantiate(const SceneObject& original, Transform& parent) {
    return copyTree(original, &parent, [](Transform&) {});
}

// Just queues the object; endOfFrameDestroys() does the work. Templates, objects outside the world
// and objects already queued are ignored, so a second call is harmless.
void Engine::destroy(SceneObject& object) {
    if (object.isTemplate_ || !object.inWorld_ || object.destroyQueued_) {
        return;
    }
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyQueued_ || !component.object_->inWorld_) {
        return;
    }
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

// The mark goes on the root, because unloadScene() keeps or destroys whole root trees; keeping a
// child therefore keeps everything it hangs under.
void Engine::keepAcrossLoads(SceneObject& object) {
    object.transform().root().object().survivesLoads_ = true;
}

namespace {

// Visits active objects depth first, parents before children and siblings in order, until the
// match accepts one. Roots and children are pushed in reverse because the stack gives back the
// last one first: with A holding B and C, followed by D, the order is A, B, C, D. An inactive
// object is skipped with all that is below it. A match that returns false for everything turns the
// search into a visit of all active objects.
template <class Match>
SceneObject* findFirst(const std::vector<SceneObject*>& roots, Match&& match) {
    std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) {
            continue;
        }
        if (match(*o)) {
            return o;
        }
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->object());
        }
    }
    return nullptr;
}

} // namespace

// For "A/B/C" the search looks for an object named "A" at any depth, then for "B/C" below it. If
// that path is missing or inactive under one "A", the search goes on to the next.
SceneObject* Engine::find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    if (slash == std::string_view::npos) {
        return findFirst(roots_, [first](const SceneObject& o) { return o.name() == first; });
    }
    const std::string_view rest = nameOrPath.substr(slash + 1);
    SceneObject* found = nullptr;
    findFirst(roots_, [&](const SceneObject& o) {
        if (o.name() != first) {
            return false;
        }
        // Active in the hierarchy means every object on the way is active too.
        const Transform* below = o.transform().find(rest);
        if (below != nullptr && below->object().activeInHierarchy()) {
            found = &below->object();
            return true;
        }
        return false;
    });
    return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    return findFirst(roots_, [tag](const SceneObject& o) { return o.compareTag(tag); });
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    findFirst(roots_, [&](SceneObject& o) {
        if (o.compareTag(tag)) {
            found.push_back(&o);
        }
        return false;
    });
    return found;
}

int Engine::sendMessage(std::string_view objectName, std::string_view method,
                        const std::string& argument) {
    SceneObject* target = find(objectName);
    if (target == nullptr) {
        log_.warning("message '" + std::string(method) + "' to '" + std::string(objectName) +
                     "' dropped: no such active object");
        return 0;
    }
    return target->sendMessage(method, argument);
}

bool Engine::openUrl(std::string_view url) {
    if (!acceptedUrl(url)) {
        log_.warning("refused to open '" + std::string(url) + "': only http, https and market");
        return false;
    }
    // Recorded before the desktop is involved, so true means the address was accepted; a failure
    // to open it is just logged.
    openedUrls_.emplace_back(url);
    if (config_.openUrlsOnDesktop) {
        if (Status opened = openOnDesktop(url); !opened) {
            log_.warning(opened.message());
        }
    }
    return true;
}

std::filesystem::path Engine::assetPath(std::string_view relative) const {
    const std::filesystem::path path(relative);
    if (relative.empty() || path.is_absolute() || path.has_root_name()) {
        return {};
    }
    // Any ".." part is refused, even in "a/../b", which would stay inside the folder. An empty
    // path is the sign of refusal.
    for (const auto& part : path) {
        if (part == "..") {
            return {};
        }
    }
    return config_.assetFolder / path;
}

// Finds the component lists that belong to a queried type, which may be a base class or an
// interface. Components are listed by concrete type, so testing one sample settles the answer for
// its whole list, and the result is kept in queries_ for later calls.
Engine::TypeQuery& Engine::query(std::type_index key, Component* (*matches)(Component*)) {
    TypeQuery& q = queries_.try_emplace(key, TypeQuery{matches, {}, {}}).first->second;
    if (q.tested.size() < byType_.size()) {
        for (auto& [type, list] : byType_) {
            // A list may hold just gaps left by destroyed components. It then has no sample and
            // stays untested until attached() brings a new component of that type.
            const auto sample = std::find_if(list.begin(), list.end(),
                                             [](const Component* c) { return c != nullptr; });
            if (sample != list.end() && !q.tested.contains(type)) {
                test(q, type, list, **sample);
            }
        }
    }
    return q;
}

void Engine::test(TypeQuery& query, const TypeInfo* type, std::vector<Component*>& list,
                  Component& sample) {
    query.tested.insert(type);
    if (query.matches(&sample) != nullptr) {
        // The address of the list is kept, not its contents, so components listed later are found
        // without another test.
        query.lists.push_back(&list);
    }
}

void Engine::attached(Component& component) {
    SceneObject& object = *component.object_;
    if (!object.inWorld_) {
        return;
    }
    const TypeInfo* type = &component.typeInfo();
    std::vector<Component*>& list = byType_[type];
    // The slot is the component's index in its type list, which lets unlistType() clear the entry
    // without searching.
    component.typeSlot_ = static_cast<int>(list.size());
    list.push_back(&component);
    for (auto& [key, q] : queries_) {
        if (!q.tested.contains(type)) {
            test(q, type, list, component);
        }
    }
    // Comes after the listing, so a query made from awake() already finds this component. On an
    // object that is not active yet, awake() is left to runActivation().
    if (object.activeInHierarchy_ && !component.awoken_) {
        component.awoken_ = true;
        component.awake();
        refresh(component);
    }
}

// Brings live_ in line with the flags it depends on and runs onEnable() or onDisable() on a
// change. Callers set a flag first and then call this; when the outcome is the same as before, no
// hook runs.
void Engine::refresh(Component& c) {
    const bool live = c.enabled_ && c.awoken_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (live == c.live_) {
        return;
    }
    // Stored before the hooks run, so a hook that leads back here compares against the new state
    // and does not repeat itself.
    c.live_ = live;
    if (live) {
        // A component that has not started is queued, and runStarts() adds its update hooks after
        // start(), so no update can come before it.
        if (c.started_) {
            addHooks(c);
        } else if (!c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
        c.onEnable();
    } else {
        fixedUpdates_.remove(c);
        updates_.remove(c);
        lateUpdates_.remove(c);
        c.onDisable();
    }
}

void Engine::addHooks(Component& c) {
    const TypeInfo& type = c.typeInfo();
    // The contains() tests matter when start() disables and re-enables its own component:
    // refresh() has then added the hooks already, and runStarts() calls this again.
    if (type.wants(HookFixedUpdate) && !fixedUpdates_.contains(c)) {
        fixedUpdates_.add(c);
    }
    if (type.wants(HookUpdate) && !updates_.contains(c)) {
        updates_.add(c);
    }
    if (type.wants(HookLateUpdate) && !lateUpdates_.contains(c)) {
        lateUpdates_.add(c);
    }
}

void Engine::runStarts() {
    // Repeats until no start is waiting, so components made live by another's start() are started
    // in the same call. Those land in startQueue_ while startBatch_ is being walked.
    while (!startQueue_.empty()) {
        // The two lists trade places, so neither gives up its storage.
        startBatch_.swap(startQueue_);
        for (const Handle<Component>& h : startBatch_) {
            Component* c = h.get();
            if (c == nullptr) {
                continue;
            }
            // Cleared even if the component is skipped for no longer being live; otherwise
            // refresh() would not queue it again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->live_) {
                continue;
            }
            c->started_ = true;
            c->start();
            if (c->live_) {
                addHooks(*c);
            }
        }
        startBatch_.clear();
    }
}

// Lists the tree with parents before children. destroyNow() works from this list, so hooks that
// move objects about do not upset its passes.
void Engine::collect(SceneObject& object, std::vector<SceneObject*>& out) const {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) {
        collect(child->object(), out);
    }
}

void Engine::activationChanged(SceneObject& root) {
    // A hook may switch other objects on or off and so come back here while an outer list is still
    // being walked. Each depth therefore has its own list, which is reused later.
    if (activationDepth_ == activationLists_.size()) {
        activationLists_.emplace_back(); // a deque: the lists of the outer changes stay put
    }
    std::vector<SceneObject*>& changed = activationLists_[activationDepth_];
    changed.clear();
    settle(root, changed);
    // Counted back down even when a hook throws.
    struct Nested {
        std::size_t& depth;
        explicit Nested(std::size_t& d) : depth(++d) {}
        ~Nested() { --depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    } nested(activationDepth_);
    runActivation(changed);
}

// Settles the active-in-hierarchy flags of a tree first, so that hooks see it whole as it now is.
void Engine::settle(SceneObject& root, std::vector<SceneObject*>& changed) {
    const Transform* parent = root.transform().parent();
    const bool parentActive = parent == nullptr || parent->object().activeInHierarchy_;
    auto visit = [&changed](auto& self, SceneObject& o, bool above) -> void {
        const bool active = above && o.activeSelf_ && o.inWorld_ && !o.isTemplate_;
        // An unchanged object ends the descent: what is below depends on this flag and on flags of
        // its own that this change did not touch.
        if (active == o.activeInHierarchy_) {
            return;
        }
        o.activeInHierarchy_ = active;
        changed.push_back(&o);
        for (Transform* child : o.transform().children()) {
            self(self, child->object(), active);
        }
    };
    visit(visit, root, parentActive);
}

// Hooks for objects whose flag changed, in tree order; each is checked again as it comes up,
// since an earlier hook may have switched it back.
void Engine::runActivation(const std::vector<SceneObject*>& changed) {
    for (SceneObject* o : changed) {
        // By index, because awake() or onEnable() may add components to this same object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (o->activeInHierarchy_) {
                if (!c.awoken_ && !c.destroyed_) {
                    c.awoken_ = true;
                    c.awake();
                }
                refresh(c);
            } else {
                refresh(c);
                // Done whatever refresh() found: a component that was disabled earlier is not
                // live, so refresh() does nothing for it, but it may still have routines running.
                routines_.stopAll(c);
            }
        }
    }
}

void Engine::parentChanged(SceneObject& object) {
    if (object.isTemplate_ || !object.inWorld_) {
        return;
    }
    if (object.transform().parent() == nullptr) {
        addRoot(object);
    } else {
        removeRoot(object);
    }
    // A new parent may be inactive, or the old one may have been, so the flags of the moved tree
    // are settled again.
    activationChanged(object);
}

void Engine::addRoot(SceneObject& object) {
    if (!object.listedAsRoot_) {
        if (sweepingRoots_) {
            std::erase(roots_, &object); // it may still be in the list, waiting for the sweep
        }
        object.listedAsRoot_ = true;
        roots_.push_back(&object);
    }
}

void Engine::removeRoot(SceneObject& object) {
    if (object.listedAsRoot_) {
        object.listedAsRoot_ = false;
        // During a sweep the entry stays in the list with its flag cleared, and destroyRoots()
        // removes all such entries in one pass at the end.
        if (!sweepingRoots_) {
            std::erase(roots_, &object);
        }
    }
}

void Engine::destroyRoots(const std::function<bool(const SceneObject&)>& doomed) {
    // Hooks may add or remove roots, so the loop runs over a copy. Roots created meanwhile are not
    // in it; the destructor repeats the call for that reason.
    const std::vector<SceneObject*> snapshot = roots_;
    // A nested call finds the flag already set and leaves the sweep to the outermost one.
    const bool outer = !std::exchange(sweepingRoots_, true);
    for (SceneObject* root : snapshot) {
        if (root->listedAsRoot_ && doomed(*root)) {
            destroyNow(*root);
        }
    }
    if (outer) {
        sweepingRoots_ = false;
        std::erase_if(roots_, [](const SceneObject* o) { return !o->listedAsRoot_; });
    }
}

void Engine::moveRoot(SceneObject& object, std::size_t index) {
    // Erased first, so the index counts in the list without the object: moving A to 2 in A, B, C
    // gives B, C, A. An index past the end is brought down to the end.
    std::erase(roots_, &object);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())),
                  &object);
    object.listedAsRoot_ = true;
}

// Takes ownership of a tree whose first entry must be its root. Components are listed by type, but
// activating the tree is left to the caller.
void Engine::adopt(std::vector<std::unique_ptr<SceneObject>> tree) {
    if (tree.empty()) {
        return;
    }
    SceneObject& root = *tree.front();
    for (auto& o : tree) {
        o->inWorld_ = true;
        o->isTemplate_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            attached(*o->components_[i]);
        }
        objects_.push_back(std::move(o));
    }
    if (root.transform().parent() == nullptr) {
        addRoot(root);
    }
}

void Engine::enterWorld(std::vector<std::unique_ptr<SceneObject>> tree) {
    if (tree.empty()) {
        return;
    }
    // Taken before the vector is moved away; the object itself stays where it is, since just the
    // owning pointers move.
    SceneObject& root = *tree.front();
    adopt(std::move(tree));
    activationChanged(root);
}

// Copies the tree outside the world first, then redirects references, places the copy and lets it
// enter. No hook can run before the last step, so awake() sees a complete copy with its references
// and pose in order.
SceneObject& Engine::copyTree(const SceneObject& original, Transform* parent,
                              const std::function<void(Transform&)>& place) {
    std::unordered_map<const Tracked*, Tracked*> copies;
    std::vector<std::unique_ptr<SceneObject>> tree;
    std::vector<std::pair<const Component*, Component*>> componentPairs;

    auto copyObject = [&](auto& self, const SceneObject& from, Transform* under) -> SceneObject& {
        auto made = std::make_unique<SceneObject>(*this, from.name_);
        SceneObject& to = *made;
        tree.push_back(std::move(made));
        copies[&from] = &to;
        to.tag_ = from.tag_;
        to.layer_ = from.layer_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_.localPosition_ = from.transform_.localPosition_;
        to.transform_.localRotation_ = from.transform_.localRotation_;
        to.transform_.localScale_ = from.transform_.localScale_;
        if (under != nullptr) {
            to.transform_.attach(under);
        }
        for (const auto& fromComponent : from.components_) {
            if (fromComponent->destroyed_) {
                continue;
            }
            const TypeInfo& type = fromComponent->typeInfo();
            std::unique_ptr<Component> toComponent = type.create();
            if (!toComponent) {
                log_.error("cannot copy component " + type.name() + " of '" + from.path() + "'");
                continue;
            }
            // Just the fields registered with the type are copied; anything else starts as the
            // component's constructor leaves it.
            for (const FieldInfo& field : type.fields()) {
                field.ops->copy(static_cast<Component*>(toComponent.get()),
                                static_cast<const Component*>(fromComponent.get()));
            }
            toComponent->object_ = &to;
            toComponent->enabled_ = fromComponent->enabled_;
            copies[fromComponent.get()] = toComponent.get();
            componentPairs.emplace_back(fromComponent.get(), toComponent.get());
            to.components_.push_back(std::move(toComponent));
        }
        for (const Transform* child : from.transform_.children_) {
            self(self, child->object(), &to.transform_);
        }
        return to;
    };
    SceneObject& copy = copyObject(copyObject, original, nullptr);
    copy.name_ += " (Clone)";

    // References into the original tree now point into the copy.
    const HandleVisitor remap = [&copies](HandleBase& handle) {
        // A reference to something inside the original tree is exchanged for its counterpart,
        // while one to an outside object stays as copied. This waits for the whole tree because a
        // field may refer to an object that is copied later.
        if (Tracked* target = handle.target()) {
            if (auto it = copies.find(target); it != copies.end()) {
                handle.assign(it->second);
            }
        }
    };
    for (const auto& [from, to] : componentPairs) {
        if (!to->typeInfo().hasHandleFields()) {
            continue;
        }
        for (const FieldInfo& field : to->typeInfo().fields()) {
            if (field.ops->hasHandles()) {
                field.ops->visitHandles(static_cast<Component*>(to), remap);
            }
        }
    }

    // Attached after the copying is finished, so even a parent inside the original tree does not
    // make the copy include itself.
    if (parent != nullptr) {
        copy.transform_.attach(parent);
    }
    place(copy.transform_);
    copy.transform_.markDirty();
    enterWorld(std::move(tree));
    return copy;
}

// Works in passes over the whole tree: every component is disabled first, then the onDestroy()
// hooks run, and then the objects leave the world. A hook therefore finds the rest of its tree
// still present, though disabled. The memory stays until freeDestroyed().
void Engine::destroyNow(SceneObject& object) {
    if (!object.inWorld_) {
        return;
    }
    std::vector<SceneObject*> tree;
    collect(object, tree);
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // With this set, refresh() can no longer find the component live, so it runs
            // onDisable() if that is due and nothing can enable it again.
            c.destroyed_ = true;
            refresh(c);
            routines_.stopAll(c);
            delayedCalls_.cancelAll(c);
        }
    }
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // Skipped for a component that never woke. Clearing the flag before the call keeps
            // onDestroy() from running twice.
            if (c.awoken_) {
                c.awoken_ = false;
                c.onDestroy();
            }
            // A hook may have started something on it meanwhile.
            routines_.stopAll(c);
            delayedCalls_.cancelAll(c);
        }
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->components_) {
            unlistType(*c);
        }
        o->inWorld_ = false;
        o->activeInHierarchy_ = false;
    }
    // Detached so that a parent that lives on does not keep a destroyed child; the objects inside
    // the tree stay linked to each other.
    if (object.transform_.parent_ != nullptr) {
        object.transform_.attach(nullptr);
    } else {
        removeRoot(object);
    }
}

void Engine::unlistType(Component& c) {
    if (c.typeSlot_ < 0) {
        return;
    }
    // Leaves a gap instead of erasing, so the slots of the other components stay right until
    // freeDestroyed() closes the gaps.
    byType_[&c.typeInfo()][static_cast<std::size_t>(c.typeSlot_)] = nullptr;
    c.typeSlot_ = -1;
    byTypeGaps_ = true;
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    c.destroyed_ = true;
    refresh(c);
    routines_.stopAll(c);
    delayedCalls_.cancelAll(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
        routines_.stopAll(c);
        delayedCalls_.cancelAll(c);
    }
    unlistType(c);
    auto& list = c.object_->components_;
    // Frees the component itself, as its object owns it, so the reference must not be used after
    // this line.
    std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void Engine::freeDestroyed() {
    std::erase_if(objects_, [](const auto& o) { return !o->inWorld_; });
    if (!byTypeGaps_) {
        return;
    }
    for (auto& [type, list] : byType_) {
        // Closes gaps in place and keeps the order: A, null, B becomes A, B, and B's slot goes
        // from 2 to 1. The write position cannot pass the read position, so no entry is lost.
        std::size_t kept = 0;
        for (Component* c : list) {
            if (c != nullptr) {
                c->typeSlot_ = static_cast<int>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
    byTypeGaps_ = false;
}

void Engine::endOfFrameDestroys() {
    // Hooks may queue further destructions, so this repeats until both queues are empty. Each
    // queue is taken over whole before it is walked, which lets new entries go into a fresh one.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        for (const Handle<Component>& h : std::exchange(componentDestroyQueue_, {})) {
            if (Component* c = h.get()) {
                destroyComponentNow(*c);
            }
        }
        for (const Handle<SceneObject>& h : std::exchange(destroyQueue_, {})) {
            // The handle is empty if the object was freed in an earlier round; one destroyed but
            // not yet freed is turned away by destroyNow().
            if (SceneObject* o = h.get()) {
                destroyNow(*o);
            }
        }
        freeDestroyed();
    }
}

// Acts at once, without the end-of-frame queue, and frees the objects before returning, so plain
// pointers to objects of the old scene are invalid afterwards.
void Engine::unloadScene() {
    destroyRoots([](const SceneObject& root) { return !root.survivesLoads_; });
    freeDestroyed();
}

} // namespace tw
