/*
 * Keeps a list of method calls waiting for their game time and runs those that are due. run()
 * moves the due calls to a second list first, so methods it calls may schedule or cancel others
 * without disturbing the loop.
 */
#include "engine/core/DelayedCalls.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tw {

void DelayedCalls::schedule(Component& owner, const MethodInfo& method, double due,
                            std::uint64_t frame) {
    calls_.push_back(Call{Handle<Component>(owner), &method, due, nextOrder_++, frame, false});
}

void DelayedCalls::cancel(const Component& owner, std::string_view method) {
    // Entries of running_ are marked and left in place, because run() may be walking that list by
    // index; those in calls_ can be erased at once.
    for (auto* list : {&calls_, &running_}) {
        for (Call& call : *list) {
            if (call.owner.get() == &owner && call.method->name == method) {
                call.cancelled = true;
            }
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void DelayedCalls::cancelAll(const Component& owner) {
    for (auto* list : {&calls_, &running_}) {
        for (Call& call : *list) {
            if (call.owner.get() == &owner) {
                call.cancelled = true;
            }
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

bool DelayedCalls::pending(const Component& owner, std::string_view method) const {
    // Calls already taken out for the current run do not count, so a method asking about itself
    // sees just what was scheduled since.
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner.get() == &owner && c.method->name == method;
    });
}

bool DelayedCalls::pending(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner.get() == &owner; });
}

void DelayedCalls::run(double now, std::uint64_t frame) {
    auto isDue = [now, frame](const Call& c) {
        // The frame test holds back a call with no delay: made in frame 10, it is due at once but
        // runs in frame 11 at the earliest.
        return c.frame < frame && c.due <= now + Time::kDueSlack;
    };
    if (std::none_of(calls_.begin(), calls_.end(), isDue)) {
        return;
    }
    // Calls made while these run are new entries in calls_ and wait for a later frame.
    kept_.clear();
    for (Call& call : calls_) {
        (isDue(call) ? running_ : kept_).push_back(std::move(call));
    }
    calls_.swap(kept_);
    kept_.clear();
    std::sort(running_.begin(), running_.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].cancelled) {
            continue;
        }
        running_[i].cancelled = true;
        // The handle gives null once the owner is gone, and the call is then dropped.
        if (Component* owner = running_[i].owner.get()) {
            running_[i].method->call(*owner, Argument());
        }
    }
    running_.clear();
}

} // namespace tw
