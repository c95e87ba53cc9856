/*
 * Merges each step's observations into a sorted list of touching pairs, appending the changes to
 * the caller's vector. A pair whose seenStep lags behind m_step was not observed this time and
 * exits.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace tw {

void ContactTracker::update(std::span<const Observation> observed, std::vector<Change>& changes) {
    ++m_step;
    const auto before = [](const Pair& p, const Observation& o) {
        return p.a != o.a ? p.a < o.a : p.b < o.b;
    };
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const Observation& o = observed[i];
        auto found = std::lower_bound(m_pairs.begin(), m_pairs.end(), o, before);
        if (found != m_pairs.end() && found->a == o.a && found->b == o.b) {
            // A pair listed twice in one step yields a single change: Enter then nothing, not
            // Enter then Stay.
            if (found->seenStep == m_step) {
                continue;
            }
            found->seenStep = m_step;
            changes.push_back({o.a, o.b, found->trigger, Phase::Stay, i});
        } else if (o.touching) {
            // Inserting at the lower bound keeps the list sorted, which the next search relies on.
            m_pairs.insert(found, Pair{o.a, o.b, m_step, o.trigger});
            changes.push_back({o.a, o.b, o.trigger, Phase::Enter, i});
        }
    }
    for (const Pair& p : m_pairs) {
        if (p.seenStep != m_step) {
            changes.push_back({p.a, p.b, p.trigger, Phase::Exit, 0});
        }
    }
    // Erased only after the exits are reported from these entries.
    std::erase_if(m_pairs, [this](const Pair& p) { return p.seenStep != m_step; });
}

void ContactTracker::forget(std::uint64_t collider) {
    std::erase_if(m_pairs,
                  [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

} // namespace tw
