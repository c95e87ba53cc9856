#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class Component;
class Time;

// Owns the coroutine frames of every started timed sequence of one engine.
class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : engine_(engine) {}
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { stopEverything(); }

    // Runs the routine up to its first wait; an empty id if it finished already.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    void stopEverything();
    bool running(RoutineId id) const;

    // Resumes every routine whose wait is over (those started during this pass wait for the
    // next one).
    void resumeDue(const Time& time);

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Routine::CoroutineHandle handle;
        bool executing = false;
    };
    bool ready(const Entry& entry, const Time& time) const;
    // Resumes one routine and frees its frame if it ended or was stopped meanwhile.
    void resume(Entry& entry);
    void end(Entry& entry);
    void compact();

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 0;
    bool resuming_ = false;
};

} // namespace tw
