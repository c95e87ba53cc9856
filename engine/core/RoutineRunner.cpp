/*
 * Starts, resumes and frees timed sequences. start() runs one up to its first wait; after that
 * resumeDue() compares the recorded waits with the clock and resumes those that are due. Stopping
 * destroys a frame and empties its handle, and compact() later removes entries with an empty
 * handle. Removal is put off while a resume pass runs, because the pass walks the list by index.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace tw {

RoutineId RoutineRunner::start(Component& owner, Routine routine) {
    Routine::CoroutineHandle handle = routine.release();
    if (!handle) {
        return {};
    }
    handle.promise().engine = &engine_;
    entries_.push_back(std::make_unique<Entry>(Entry{RoutineId{++nextId_}, &owner, handle}));
    Entry& entry = *entries_.back();
    // Copied because compact() may delete the entry if the routine finishes in its first run.
    const RoutineId id = entry.id;
    resume(entry);
    if (!resuming_) {
        compact();
    }
    return running(id) ? id : RoutineId{};
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            end(*entry);
        }
    }
}

void RoutineRunner::stopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner) {
            end(*entry);
        }
    }
}

void RoutineRunner::stopEverything() {
    for (auto& entry : entries_) {
        end(*entry);
    }
    if (!resuming_) {
        compact();
    }
}

bool RoutineRunner::running(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && e->handle; });
}

bool RoutineRunner::ready(const Entry& entry, const Time& time) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    // A routine that suspended in frame 10 is first considered in frame 11, whatever it waits for.
    if (wait.frame >= time.frameCount()) {
        return false;
    }
    switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::GameTime:
        return time.time() + Time::kDueSlack >= wait.until;
    case RoutineWait::Kind::RealTime:
        return time.unscaledTime() + Time::kDueSlack >= wait.until;
    case RoutineWait::Kind::Until:
        return wait.condition();
    }
    return false;
}

void RoutineRunner::resumeDue(const Time& time) {
    resuming_ = true;
    // Fixed before the loop, so routines started during the pass wait for the next one. Entries
    // are held by pointer, so the reference below survives when the vector grows.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.handle && ready(entry, time)) {
            resume(entry);
        }
    }
    resuming_ = false;
    compact();
}

void RoutineRunner::resume(Entry& entry) {
    entry.executing = true;
    try {
        entry.handle.resume();
    } catch (...) {
        entry.executing = false;
        end(entry);
        throw;
    }
    entry.executing = false;
    // Stopped while it ran (its object deactivated, say): the frame can go now that it waits.
    if (entry.owner == nullptr || entry.handle.done()) {
        end(entry);
    }
}

void RoutineRunner::end(Entry& entry) {
    // A running frame must not be destroyed, so the null owner marks it as stopped and resume()
    // ends it once it suspends.
    entry.owner = nullptr;
    if (entry.executing || !entry.handle) {
        return;
    }
    std::exchange(entry.handle, {}).destroy();
}

void RoutineRunner::compact() {
    std::erase_if(entries_, [](const auto& e) { return !e->handle; });
}

} // namespace tw
