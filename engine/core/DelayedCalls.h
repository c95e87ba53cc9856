#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

class Component;
struct MethodInfo;

// Methods called by name after a delay in game time. A call runs in the first frame after the
// one that scheduled it whose game time reaches its due time; due calls run in due order, then
// in the order they were made.
class DelayedCalls {
public:
    void schedule(Component& owner, const MethodInfo& method, double due, std::uint64_t frame);
    void cancel(const Component& owner, std::string_view method);
    void cancelAll(const Component& owner);
    bool pending(const Component& owner, std::string_view method) const;
    bool pending(const Component& owner) const;

    // Runs the calls due at game time `now` in frame `frame`.
    void run(double now, std::uint64_t frame);

private:
    struct Call {
        Handle<Component> owner;
        const MethodInfo* method;
        double due;
        std::uint64_t order;
        std::uint64_t frame;
        bool cancelled;
    };
    std::vector<Call> calls_;
    // The calls of the current run, so a cancel from inside one of them reaches the rest.
    std::vector<Call> running_;
    // The calls not yet due while a run sorts them out; kept, like running_, for its storage.
    std::vector<Call> kept_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace tw
