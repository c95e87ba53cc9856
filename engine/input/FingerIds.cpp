/*
 * Hands out the lowest free finger id on a press, looks it up during a drag and gives it back on
 * release, with the held pointers kept in one small list.
 */
#include "engine/input/FingerIds.h"

#include "engine/core/Input.h"

#include <algorithm>

namespace tw::input {

std::optional<int> FingerIds::find(const Key& key) const {
    const auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; });
    return it == held_.end() ? std::nullopt : std::optional<int>(it->id);
}

std::optional<int> FingerIds::press(const Key& key, const Input& input) {
    if (const auto id = find(key)) {
        return id;
    }
    const auto& touches = input.touches();
    // A touch lifted this frame is no longer held but still listed in the input, so if it had id 0
    // a new finger gets 1, not 0.
    for (int id = 0; id < kMaxFingers; ++id) {
        const bool taken =
            std::any_of(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; }) ||
            std::any_of(touches.begin(), touches.end(),
                        [id](const Touch& t) { return t.fingerId == id; });
        if (!taken) {
            held_.push_back({key, id});
            return id;
        }
    }
    return std::nullopt;
}

std::optional<int> FingerIds::release(const Key& key) {
    const auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; });
    if (it == held_.end()) {
        return std::nullopt;
    }
    // Copied out first, because erasing the entry invalidates the iterator.
    const int id = it->id;
    held_.erase(it);
    return id;
}

} // namespace tw::input
