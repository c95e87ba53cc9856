#pragma once

namespace tw {

class Engine;

// A per-engine subsystem outside the core (physics world, UI event system, audio mixer, font
// cache). Made on first use by Engine::part<T>(), which constructs T(Engine&); lives until its
// engine ends, after every object is gone. The frame calls its hooks in the order the parts were
// made (engine/core/FRAME.md).
class EnginePart {
public:
    virtual ~EnginePart() = default;

    // Around each physics step: before and after the components' fixedUpdate calls. Physics
    // simulates and sends its notifications in afterFixedUpdate.
    virtual void beforeFixedUpdate() {}
    virtual void afterFixedUpdate() {}
    // Once a frame, before the components' update calls (UI events) and after lateUpdate
    // (audio, anything that wants final placements).
    virtual void beforeUpdate() {}
    virtual void afterLateUpdate() {}
    // When the window begins drawing a frame: show moving objects where they are drawn
    // (DrawnPlacements); the frame puts them back when it is drawn.
    virtual void beforeDraw() {}
    // Around a scene switch: before the old scene's objects go, after the new one's are awake.
    virtual void sceneUnloading() {}
    virtual void sceneLoaded() {}
};

} // namespace tw
