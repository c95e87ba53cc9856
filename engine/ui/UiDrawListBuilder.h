#pragma once

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <span>

namespace tw::ui {

// Texture coordinates of a picture's part, (u0, v0) at the top left.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Appends shapes to a draw list back to front, starting a new batch only when the picture
// changes, so a panel of flat colours and one atlas costs a couple of draw calls.
class UiDrawListBuilder {
public:
    explicit UiDrawListBuilder(UiDrawList& list) : list_(list) {}

    // `image` null draws flat colour.
    void quad(const UiRect& rect, const UvRect& uv, const UiColor& color,
              const std::shared_ptr<const UiImage>& image);
    // A convex polygon inside `frame`, drawn as a fan from its first point; texture
    // coordinates follow each point's place in `frame`.
    void polygon(std::span<const UiPoint> points, const UiRect& frame, const UvRect& uv,
                 const UiColor& color, const std::shared_ptr<const UiImage>& image);

private:
    void useImage(const std::shared_ptr<const UiImage>& image, std::uint32_t indices);

    UiDrawList& list_;
};

} // namespace tw::ui
