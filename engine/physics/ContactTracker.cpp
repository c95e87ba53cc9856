/*
 * Compares each step's observed pairs with those remembered from earlier steps and appends the
 * differences to the caller's list. A pair not stamped with the current step number has gone
 * unseen and exits.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace tw {

void ContactTracker::update(std::span<const Observation> observed, std::vector<Change>& changes) {
    ++m_step;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const Observation& o = observed[i];
        const Key key{o.a, o.b};
        auto found = m_pairs.find(key);
        if (found != m_pairs.end()) {
            // A pair listed twice in one step is reported once.
            if (found->second.seenStep == m_step) {
                continue;
            }
            found->second.seenStep = m_step;
            // The trigger flag comes from when the pair entered, so enter, stay and exit agree on
            // it.
            changes.push_back({o.a, o.b, found->second.trigger, Phase::Stay, i});
        } else if (o.touching) {
            m_pairs.emplace(key, Entry{m_step, o.trigger});
            changes.push_back({o.a, o.b, o.trigger, Phase::Enter, i});
        }
    }
    const std::size_t firstExit = changes.size();
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.seenStep != m_step) {
            changes.push_back({it->first.a, it->first.b, it->second.trigger, Phase::Exit, 0});
            it = m_pairs.erase(it);
        } else {
            ++it;
        }
    }
    // Hash map order is unspecified, so the exits are sorted to make their order repeatable.
    std::sort(changes.begin() + static_cast<std::ptrdiff_t>(firstExit), changes.end(),
              [](const Change& l, const Change& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
}

void ContactTracker::forget(std::uint64_t collider) {
    std::erase_if(m_pairs, [collider](const auto& entry) {
        return entry.first.a == collider || entry.first.b == collider;
    });
}

} // namespace tw
