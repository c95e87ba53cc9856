#pragma once

#include <algorithm>
#include <cstdint>

namespace tw::ui {

// A rectangle in window pixels, origin top left, y down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    // Edges count as inside on the left and top only, so two rectangles that share an edge
    // never both claim a point on it.
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// A straight (not premultiplied) colour, each channel 0..1.
struct UiColor {
    float r = 1, g = 1, b = 1, a = 1;

    static std::uint8_t toByte(float channel) {
        return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    UiColor operator*(const UiColor& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const UiColor&) const = default;
};

} // namespace tw::ui
