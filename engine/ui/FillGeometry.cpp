/*
 * Turns a fill amount into the outline of the filled part. Straight fills shrink a copy of the
 * rectangle and return its corners. A radial fill is worked out on the square from -1 to 1, where
 * the angles are measured, and each point is then stretched into the rectangle. The empty and full
 * cases are settled before the method is looked at.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::ui {

namespace {

// A point of the square [-1, 1]^2 mapped into the rectangle (y down).
UiPoint toRect(const UiRect& rect, float sx, float sy) {
    return {rect.x + (sx + 1.0f) * 0.5f * rect.width, rect.y + (sy + 1.0f) * 0.5f * rect.height};
}

// Where the ray from the centre at `turns` (clockwise from straight up, in whole turns) leaves
// the square.
UiPoint edgePoint(const UiRect& rect, float turns) {
    const float angle = turns * 2.0f * std::numbers::pi_v<float>;
    const float dx = std::sin(angle), dy = -std::cos(angle);
    // Dividing by the larger component pushes the direction out to the square's edge: 1/8 of a
    // turn gives about (0.71, -0.71), which becomes the corner (1, -1). For a unit direction the
    // larger component is at least about 0.7, so this never divides by zero.
    const float reach = std::max(std::abs(dx), std::abs(dy));
    return toRect(rect, dx / reach, dy / reach);
}

float originTurns(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Top:
        return 0.0f;
    case FillOrigin::Right:
        return 0.25f;
    case FillOrigin::Bottom:
        return 0.5f;
    case FillOrigin::Left:
        return 0.75f;
    }
    return 0.0f;
}

std::vector<UiPoint> corners(const UiRect& rect) {
    return {{rect.x, rect.y},
            {rect.right(), rect.y},
            {rect.right(), rect.bottom()},
            {rect.x, rect.bottom()}};
}

std::vector<UiPoint> radial(const UiRect& rect, float amount, FillOrigin origin, bool clockwise) {
    // The square's corners in clockwise order from the top right, at 1/8, 3/8, 5/8 and 7/8 of
    // a turn; every corner the sweep passes is a vertex of the polygon.
    static constexpr float cornerX[] = {1, 1, -1, -1};
    static constexpr float cornerY[] = {-1, 1, 1, -1};
    const float start = originTurns(origin);
    const float sign = clockwise ? 1.0f : -1.0f;
    struct Passed {
        float along;
        int corner;
    };
    std::vector<Passed> passed;
    for (int k = 0; k < 4; ++k) {
        // How far the sweep travels from its start to corner k, wrapped into one turn by the floor
        // below. From Bottom (0.5) clockwise, corners 0 to 3 lie at 0.625, 0.875, 0.125 and 0.375,
        // so an amount of 0.5 passes corners 2 and 3, the two on the left.
        float along = (static_cast<float>(k) * 0.25f + 0.125f - start) * sign;
        along -= std::floor(along);
        if (along < amount) {
            passed.push_back({along, k});
        }
    }
    // Corner order is not sweep order: from Bottom anticlockwise, corner 1 (0.125) comes before
    // corner 0 (0.375). Unsorted, the outline would cross itself.
    std::sort(passed.begin(), passed.end(),
              [](const Passed& a, const Passed& b) { return a.along < b.along; });
    std::vector<UiPoint> fan{toRect(rect, 0, 0), edgePoint(rect, start)};
    for (const Passed& p : passed) {
        fan.push_back(toRect(rect, cornerX[p.corner], cornerY[p.corner]));
    }
    fan.push_back(edgePoint(rect, start + sign * amount));
    return fan;
}

} // namespace

std::vector<UiPoint> fillPolygon(const UiRect& rect, const FillSpec& fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.width <= 0 || rect.height <= 0) {
        return {};
    }
    if (amount >= 1.0f) {
        return corners(rect);
    }
    UiRect part = rect;
    switch (fill.method) {
    case FillMethod::Horizontal:
        part.width = rect.width * amount;
        // The right edge stays put: with x 10, width 200 and amount 0.25 the part is 50 wide and
        // starts at 160. Other origins grow from the left.
        if (fill.origin == FillOrigin::Right) {
            part.x = rect.right() - part.width;
        }
        return corners(part);
    case FillMethod::Vertical:
        part.height = rect.height * amount;
        if (fill.origin == FillOrigin::Bottom) {
            part.y = rect.bottom() - part.height;
        }
        return corners(part);
    case FillMethod::Radial360:
        return radial(rect, amount, fill.origin, fill.clockwise);
    }
    return {};
}

} // namespace tw::ui
