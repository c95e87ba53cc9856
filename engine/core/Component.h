#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

#include <string_view>

namespace tw {

class Collider;
struct Collision;
class Engine;
class Input;
class Log;
class Random;
class SceneManager;
class SceneObject;
class Time;
class Transform;

// Base of every behaviour attached to a scene object. The lifecycle, in the order the engine
// calls it (engine/core/FRAME.md has the whole frame):
//   awake()      once, when its object is first active in the hierarchy
//   onEnable()   whenever it becomes enabled and its object active in the hierarchy
//   start()      once, before its first frame update after the first onEnable
//   fixedUpdate() / update() / lateUpdate()  while enabled, only if the class overrides them
//   onDisable()  whenever it stops being enabled and active (also before onDestroy)
//   onDestroy()  when it or its object is destroyed, if awake ran
// Constructors run before the component has an object: do set-up in awake().
class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();

    virtual const TypeInfo& typeInfo() const = 0;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live_; }

    // Runs the method registered under `method` after `delaySeconds` of game time, on a later
    // frame even when the delay is 0. It runs although the object was deactivated meanwhile, not
    // once the component is destroyed. Unknown names are logged and ignored.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // Starts a timed sequence; it runs at once up to its first wait. It ends by itself, through
    // stopRoutine / stopAllRoutines, when the object is deactivated or the component destroyed.
    // On an inactive object nothing starts (logged) and the id is empty.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls a method registered by name (button bindings do this). False, logged, when the class
    // has no such method or the argument does not fit it.
    bool callMethod(std::string_view method, const Argument& argument = {});

    // Shortcuts to the engine's services.
    Time& time() const;
    Input& input() const;
    Random& random() const;
    Log& log() const;
    SceneManager& scenes() const;

    // Physics notifications, sent by the physics part after each physics step.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class HookList;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    // Bookkeeping owned by the engine.
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    int hookSlots_[3] = {-1, -1, -1};
    int typeSlot_ = -1;
};

} // namespace tw

#include "engine/core/SceneObject.h"
