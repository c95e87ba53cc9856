#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <sstream>
#include <string>
#include <vector>

namespace tw {

// Bounds for fields whose values drive loops or allocations (a terrain's grid, its noise
// octaves, a route's points), so that broken scene data ends in a loader error rather than in a
// hang or all the memory there is.

namespace detail {
template <class N> std::string shown(N value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace detail

// A number from `low` to `high`; not-a-number never is.
template <class N> FieldCheck<N> within(N low, N high) {
    return [low, high](const N& value) -> std::string {
        if (value >= low && value <= high) {
            return {};
        }
        return detail::shown(value) + " is outside " + detail::shown(low) + ".." +
               detail::shown(high);
    };
}

// A list of at most `count` entries.
template <class T> FieldCheck<std::vector<T>> atMost(std::size_t count) {
    return [count](const std::vector<T>& list) -> std::string {
        if (list.size() <= count) {
            return {};
        }
        return std::to_string(list.size()) + " entries, more than " + std::to_string(count);
    };
}

// A line whose points' coordinates all lie from -`limit` to `limit` and whose whole length is at
// most `maxLength` (a line is walked in steps along its length).
inline FieldCheck<std::vector<Vec2>> lineWithin(float limit, float maxLength) {
    return [limit, maxLength](const std::vector<Vec2>& points) -> std::string {
        double length = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (const float coordinate : {points[i].x, points[i].y}) {
                if (!(coordinate >= -limit && coordinate <= limit)) {
                    return "point " + std::to_string(i) + " has the coordinate " +
                           detail::shown(coordinate) + ", outside ±" + detail::shown(limit);
                }
            }
            length += i == 0 ? 0.0 : glm::length(points[i] - points[i - 1]);
        }
        if (length > maxLength) {
            return "the line is " + detail::shown(length) + " long, more than " +
                   detail::shown(maxLength);
        }
        return {};
    };
}

} // namespace tw
