#pragma once

#include "engine/ui/UiRect.h"

#include <vector>

namespace tw::ui {

struct UiPoint {
    float x = 0, y = 0;
    bool operator==(const UiPoint&) const = default;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where the fill starts. Horizontal: Left or Right; vertical: Top or Bottom; radial: the
// direction from the centre where the sweep begins.
enum class FillOrigin { Left, Right, Top, Bottom };

struct FillSpec {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1.0f;   // clamped to 0..1 here as well as by the image
    bool clockwise = true; // radial only, as seen on screen
};

// The filled part of `rect` as a convex polygon, to be drawn as a fan from its first point.
// Empty when nothing is filled. A radial fill sweeps around the centre as if the rectangle
// were square, so a half fill of any rectangle covers exactly half of it.
std::vector<UiPoint> fillPolygon(const UiRect& rect, const FillSpec& fill);

} // namespace tw::ui
