/*
 * Measures a line of waypoints once, then answers by distance: where a car is along it, which
 * point lies so far on, and how fast a bend may be taken. The constructor stores a running
 * distance for each point, and projecting and looking up both rely on it, so the two lists must
 * stay in step. Distances ignore height, while interpolated points keep it. Segment i runs from
 * point i to the next, and a closed route has one more segment back to the first.
 */
#include "kits/vehicle/Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw::kits {

namespace {

Vec2 flat(const Vec3& v) {
    return {v.x, v.z};
}

// Speeds are km/h in the route's interface and m/s inside.
constexpr float kKmh = 3.6f;

} // namespace

// The member points_ is declared before closed_, so it is already filled when its size is tested.
// Fewer than three points stay an open route whatever was asked.
Route::Route(std::vector<RoutePoint> points, bool closed)
    : points_(std::move(points)), closed_(closed && points_.size() > 2) {
    starts_.assign(points_.size(), 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        starts_[i] =
            starts_[i - 1] + glm::length(flat(points_[i].position - points_[i - 1].position));
    }
    length_ = starts_.empty() ? 0.0f : starts_.back();
    if (closed_) {
        length_ += glm::length(flat(points_.front().position - points_.back().position));
    }
}

int Route::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) {
        return 0;
    }
    return closed_ ? n : n - 1;
}

Vec3 Route::segmentStart(int segment) const {
    return points_[static_cast<std::size_t>(segment)].position;
}

Vec3 Route::segmentEnd(int segment) const {
    const std::size_t next = (static_cast<std::size_t>(segment) + 1) % points_.size();
    return points_[next].position;
}

float Route::segmentLimit(int segment) const {
    if (segment < 0 || segment >= segmentCount()) {
        return 0.0f;
    }
    return points_[static_cast<std::size_t>(segment)].speedLimit;
}

Route::Projection Route::project(const Vec3& position, int hint, int lookAhead) const {
    Projection best;
    const int count = segmentCount();
    if (count == 0) {
        best.point = points_.empty() ? position : points_.front().position;
        return best;
    }
    int first = 0;
    int span = count;
    if (hint >= 0) {
        // Starting one segment back lets a car that rolls backwards keep its place. With hint 0 on
        // a loop of ten segments the search begins at -1, which wraps to 9; an open route skips
        // it. The cap on a loop stops a segment being tried twice.
        first = hint - 1;
        span = closed_ ? std::min(count, lookAhead + 2) : lookAhead + 2;
    }
    float bestDistance = std::numeric_limits<float>::max();
    const Vec2 p = flat(position);
    for (int k = 0; k < span; ++k) {
        int segment = first + k;
        if (closed_) {
            segment = ((segment % count) + count) % count;
        } else if (segment < 0 || segment >= count) {
            continue;
        }
        const Vec3 a3 = segmentStart(segment);
        const Vec3 b3 = segmentEnd(segment);
        const Vec2 a = flat(a3);
        const Vec2 ab = flat(b3) - a;
        const float len2 = glm::dot(ab, ab);
        // Two waypoints at the same place on the ground give a segment of no length, which counts
        // as its start point instead of dividing by zero.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec2 closest = a + ab * t;
        const float d = glm::length(p - closest);
        if (d < bestDistance) {
            bestDistance = d;
            best.segment = segment;
            best.t = t;
            best.point = a3 + (b3 - a3) * t;
            best.along = starts_[static_cast<std::size_t>(segment)] + std::sqrt(len2) * t;
            // Positive to the right of the direction of travel (+X is right of +Z).
            const float cross = ab.x * (p - a).y - ab.y * (p - a).x;
            // Beyond the end of an open route the closest point is the end itself, so this is then
            // the distance to it and not just the sideways offset.
            best.lateral = cross > 0.0f ? -d : d;
        }
    }
    return best;
}

float Route::wrap(float along) const {
    if (closed_ && length_ > 0.0f) {
        along = std::fmod(along, length_);
        // The remainder keeps its sign: -5 on a 100 m loop stays -5 until the length is added to
        // make 95.
        return along < 0.0f ? along + length_ : along;
    }
    return std::clamp(along, 0.0f, length_);
}

int Route::segmentAt(float along) const {
    const int count = segmentCount();
    if (count == 0) {
        return 0;
    }
    along = wrap(along);
    // The first segment whose end lies at or beyond the point.
    const auto end = std::upper_bound(starts_.begin() + 1, starts_.end(), along);
    // A distance exactly on a waypoint belongs to the segment that starts there: with starts 0, 10
    // and 30, a distance of 10 gives segment 1. On an open route 30 gives 2, which the cap below
    // brings back to 1.
    const int segment = static_cast<int>(end - starts_.begin()) - 1;
    return std::min(segment, count - 1);
}

Vec3 Route::pointAt(float along) const {
    if (points_.empty()) {
        return Vec3(0.0f);
    }
    if (empty() || length_ <= 0.0f) {
        return points_.front().position;
    }
    along = wrap(along);
    const int segment = segmentAt(along);
    const float start = starts_[static_cast<std::size_t>(segment)];
    // Only the closing segment of a loop has no next start, so it ends at the full length.
    const float end = segment + 1 < static_cast<int>(points_.size())
                          ? starts_[static_cast<std::size_t>(segment) + 1]
                          : length_;
    const float span = end - start;
    const float t = span > 0.0f ? std::clamp((along - start) / span, 0.0f, 1.0f) : 0.0f;
    return segmentStart(segment) + (segmentEnd(segment) - segmentStart(segment)) * t;
}

// Takes the lowest of the neighbouring limits and the speed at which the bend uses up the sideways
// grip. With no limit and no bend it returns the largest float, so the caller has to apply a
// ceiling of its own.
float Route::cornerSpeed(int index, float lateralAccel) const {
    const int n = static_cast<int>(points_.size());
    if (n < 2 || index < 0 || index >= n) {
        return 0.0f;
    }
    if (!closed_ && index == n - 1) {
        return 0.0f;
    }
    float limit = std::numeric_limits<float>::max();
    const auto applyLimit = [&](int segment) {
        const float l = segmentLimit(segment);
        if (l > 0.0f) {
            limit = std::min(limit, l);
        }
    };
    applyLimit(index);
    if (!closed_ && index == 0) {
        return limit; // a start has no corner
    }
    const int previous = (index - 1 + n) % n;
    applyLimit(previous);
    const Vec2 in = flat(points_[static_cast<std::size_t>(index)].position -
                         points_[static_cast<std::size_t>(previous)].position);
    const Vec2 out = flat(points_[static_cast<std::size_t>((index + 1) % n)].position -
                          points_[static_cast<std::size_t>(index)].position);
    const float inLength = glm::length(in);
    const float outLength = glm::length(out);
    // A repeated waypoint gives a leg no direction, so no angle can be taken and just the limits
    // count.
    if (inLength <= 0.0f || outLength <= 0.0f) {
        return limit;
    }
    const float cosine = std::clamp(glm::dot(in, out) / (inLength * outLength), -1.0f, 1.0f);
    const float turn = std::acos(cosine);
    if (turn < 1e-3f) {
        return limit;
    }
    // The arc a car can cut through the corner, tangent to both legs at half their length.
    // A hairpin still leaves room to turn round in, so the car slows instead of stopping.
    constexpr float kTightestRadius = 4.0f;
    // For a right-angle turn between legs of 20 m and 30 m the radius is 0.5 * 20 / tan(45°) = 10
    // m; at 3 m/s² that allows sqrt(30) = 5.5 m/s, about 19.7 km/h.
    const float radius =
        std::max(kTightestRadius, 0.5f * std::min(inLength, outLength) / std::tan(0.5f * turn));
    const float speed = std::sqrt(std::max(lateralAccel, 0.1f) * radius) * kKmh;
    return std::min(limit, speed);
}

} // namespace tw::kits
