#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <vector>

namespace tw {

// The dense list of live components for one per-frame hook. Removal leaves a gap that is
// closed after the current pass, so order stays stable and calls can add or remove freely;
// components added during a pass wait for the next one.
class HookList {
public:
    enum Kind { FixedUpdate, Update, LateUpdate };

    // Room from the start for a level's worth of components, so that objects switched on and
    // off in play (pooled missiles, effects) seldom make the list grow.
    explicit HookList(Kind kind) : kind_(kind) { items_.reserve(1024); }

    void add(Component& component) {
        component.hookSlots_[kind_] = static_cast<int>(items_.size());
        items_.push_back(&component);
    }
    void remove(Component& component) {
        int& slot = component.hookSlots_[kind_];
        if (slot >= 0) {
            items_[static_cast<std::size_t>(slot)] = nullptr;
            slot = -1;
            gaps_ = true;
        }
    }
    bool contains(const Component& component) const { return component.hookSlots_[kind_] >= 0; }

    template <class Call> void run(Call&& call) {
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* c = items_[i]) {
                call(*c);
            }
        }
        if (gaps_) {
            compact();
        }
    }

private:
    void compact() {
        std::size_t kept = 0;
        for (Component* c : items_) {
            if (c != nullptr) {
                c->hookSlots_[kind_] = static_cast<int>(kept);
                items_[kept++] = c;
            }
        }
        items_.resize(kept);
        gaps_ = false;
    }

    Kind kind_;
    std::vector<Component*> items_;
    bool gaps_ = false;
};

} // namespace tw
