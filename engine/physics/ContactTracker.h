#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tw {

// The overlap state of collider pairs from one physics step to the next. Bullet's pair lists only
// say that two bounding boxes overlap or that a contact manifold survives; this turns them into
// enter, stay and exit. A pair enters only on a true touch (its caller decides what that is) and
// stays inside for as long as it is still observed at all, so a pair whose bodies fall asleep and
// wake again never enters twice.
class ContactTracker {
public:
    ContactTracker() { m_pairs.reserve(kPairsExpected); }

    // One collider pair seen in this step's contact data; `a` < `b`.
    struct Observation {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool trigger = false;  // an overlap of a trigger rather than a solid contact
        bool touching = false; // close enough to count as a new enter
    };

    enum class Phase { Enter, Stay, Exit };

    struct Change {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool trigger = false;
        Phase phase = Phase::Enter;
        std::size_t observation = 0; // index into the step's observations; unused for Exit
    };

    // Advances one step. Enter and Stay come in observation order, then the exits ordered by pair.
    void update(std::span<const Observation> observed, std::vector<Change>& changes);

    // Drops every pair of a collider that left the world, without an exit.
    void forget(std::uint64_t collider);

private:
    struct Pair {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::uint64_t seenStep = 0;
        bool trigger = false;
    };
    static constexpr std::size_t kPairsExpected = 512;

    // Ordered by (a, b), so that a pair is found by halving and the exits come out in pair order.
    // A flat list, kept from step to step: pairs that come and go allocate nothing.
    std::vector<Pair> m_pairs;
    std::uint64_t m_step = 0;
};

} // namespace tw
